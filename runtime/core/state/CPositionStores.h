#pragma once

#include "platform/CObject.h"
#include "runtime/core/state/CAliRequest.h"
#include "runtime/core/state/CAudioCardPresence.h"
#include "runtime/core/state/CDiagSettings.h"
#include "runtime/core/state/CPositionRole.h"
#include "runtime/core/state/CReservedAudioSlots.h"
#include "runtime/core/state/CSoftwareRevisions.h"
#include "runtime/core/threads/CPacketRing.h"

// The small stores of the position's state that the workers, the card
// runtimes, the start-up and the status decoding share, each with its own
// lock: the start-up state and role, the diagnostic settings, the audio
// cards, the software revisions, the pending ALI request, the audio slot
// numbers the start-up sets aside, and the small packet queues the status
// thread fills for the main thread. The position state (CPositionState) is
// built on them.
class CPositionStores : public CObject,
                        public CPositionRole,
                        public CDiagSettings,
                        public CAudioCardPresence,
                        public CSoftwareRevisions,
                        public CAliRequest {
public:
    CSmallTSafeMsgQueue m_aniEmergencyClearQueue{10};
    CSmallTSafeMsgQueue m_cadMessageQueue{20};
    CSmallTSafeMsgQueue m_droppedCallQueue{5};

    CReservedAudioSlots& ReservedAudioSlots() { return m_reservedAudioSlots; }
    const CReservedAudioSlots& ReservedAudioSlots() const { return m_reservedAudioSlots; }

private:
    CReservedAudioSlots m_reservedAudioSlots;
};
