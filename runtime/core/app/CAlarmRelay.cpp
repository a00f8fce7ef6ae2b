/*
 * Carries the alarm on or off to the relay output chosen in the own position's settings. Switch
 * checks the state and the settings, has RelayBit turn the relay number into a bit, changes that
 * bit in the local CIC's output word and sends the word. When a check fails it returns false with
 * the word untouched.
 */
#include "runtime/core/app/CAlarmRelay.h"

#include <utility>

#include "model/CardOpcodes.h"
#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

CAlarmRelay::CAlarmRelay(CPositionState& position, CRtLocalCicInfo& localCic, OwnCardLookup ownCard)
    : m_position(position), m_localCic(localCic), m_ownCard(std::move(ownCard)) {
    // Calling an empty std::function throws, so Switch needs a lookup here in every case.
    if (!m_ownCard) {
        m_ownCard = &OwnPositionCard;
    }
}

uint16_t CAlarmRelay::RelayBit(int relay) {
    if (relay < 0 || relay > kMaxRelay) {
        return 0;
    }
    // Relays 12 and 13 ("Tel 1", "Tel 2") sit on bits 14 and 15.
    const int bit = relay < 12 ? relay : relay + 2;
    // Relay 11 gives 0x0800, relay 12 gives 1 << 14 = 0x4000 and relay 13 gives 0x8000.
    return static_cast<uint16_t>(1U << bit);
}

bool CAlarmRelay::Switch(bool on) {
    if (m_position.GetState() == PS_DEMO_MODE) {
        return false;
    }
    const CPicInfo* own = m_ownCard();
    if (own == nullptr || own->m_podInfo.m_nErrorRelayEnable == 0) {
        return false;
    }
    const uint16_t bit = RelayBit(own->m_podInfo.m_nErrorRelay);
    // Zero marks a relay number out of range, so nothing is changed or sent.
    if (bit == 0) {
        return false;
    }
    CLocalIoState& io = m_localCic.LocalIo();
    const uint16_t word = on ? io.SetRelayBits(bit) : io.ClearRelayBits(bit);
    SendCardPacket(OwnCardPacket(kAddrLocalCic, CardOp::RelayOutputs, 0, 2).PutWordLE(0, word));
    return true;
}
