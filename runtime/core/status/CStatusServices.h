#pragma once

#include <chrono>
#include <cstdint>
#include <span>

class CCardTable;
class CClockSetter;
class CKeyHandlerServices;
class CNotificationSink;
class CPositionState;
class CRtLocalCicInfo;

// What the status decoding counts for the statistics: status reports of a
// channel (call light), transmit reports (channel busy) and telephone line
// reports.
class CStatusStatistics {
public:
    virtual ~CStatusStatistics() = default;
    virtual void OnReceiveStatus(uint16_t source, std::span<const uint8_t> packet) = 0;
    virtual void OnTransmitStatus(uint16_t source, std::span<const uint8_t> packet) = 0;
    virtual void OnPhoneLineStatus(std::span<const uint8_t> packet) = 0;
};

// The collaborators of the status decoding. A null member stands for the
// program's installed one (notification sink, key handler services, card
// table, position state, local interface card, the system clock); a null
// statistics counts nothing. Nothing here is owned.
struct CStatusServices {
    CNotificationSink* notifications = nullptr;
    CKeyHandlerServices* keyHandlers = nullptr;
    CCardTable* cardTable = nullptr;
    CPositionState* positionState = nullptr;
    CRtLocalCicInfo* localCic = nullptr;
    CClockSetter* clock = nullptr;
    CStatusStatistics* statistics = nullptr;
    // The pause after a mute list is sent, so the card switches the audio
    // before the busy notification reaches the keys.
    std::chrono::milliseconds muteListPause{10};
};
