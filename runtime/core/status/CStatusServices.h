#pragma once

#include <chrono>
#include <cstdint>
#include <span>

class CCardTable;
class CClockSetter;
class CKeyHandlerHost;
class CNotificationHost;
class CPositionStores;
class CRtLocalCicInfo;
class CStatisticsStore;

// The collaborators of the status decoding. The position state is required:
// without it the decoder is not made (a wiring fault shows at once instead of
// decoding into a position nobody else sees). Any other null member stands
// for the program's installed one (notification sink, the key handler host
// installed in the running position, card table), the card table's local
// interface card, or a system clock of the decoder's own; a null statistics
// store counts nothing. Nothing here is owned.
struct CStatusServices {
    CNotificationHost* notifications = nullptr;
    CKeyHandlerHost* keyHandlers = nullptr;
    CCardTable* cardTable = nullptr;
    CPositionStores* positionState = nullptr;
    CRtLocalCicInfo* localCic = nullptr;
    CClockSetter* clock = nullptr;
    CStatisticsStore* statistics = nullptr;
    // The pause after a mute list is sent, so the card switches the audio
    // before the busy notification reaches the keys.
    std::chrono::milliseconds muteListPause{10};
};
