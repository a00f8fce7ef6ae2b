/*
 * Gives up the controlling role in one blocking pass: check the state, mark the position resigned,
 * choose a successor, send one packet, then sleep. Announce reads the shared position state and
 * card table, and returns false without any change when this position is not running or not
 * controlling.
 */
#include "runtime/core/app/CScpResignation.h"

#include <thread>
#include <utility>

#include "model/CardOpcodes.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

CScpResignation::CScpResignation(CPositionState& position, const CCardTable& cards, Sleeper sleep)
    : m_position(position), m_cards(cards), m_sleep(std::move(sleep)) {
    if (!m_sleep) {
        m_sleep = [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); };
    }
}

bool CScpResignation::Announce() {
    if (m_position.GetState() != PS_RUNNING || !m_position.IsControlling()) {
        return false;
    }
    m_position.SetScpResigned(1);
    const uint16_t own = m_position.GetOwnCardIndex();
    const CCardDef* successor = nullptr;
    // The search stops at the first match, so the order of PositionsByIndex decides who takes
    // over.
    for (const auto& [index, card] : m_cards.PositionsByIndex()) {
        const auto* pic = dynamic_cast<const CRtPicInfo*>(card);
        // The cast gives null for a card that is not a PIC, which is skipped like the own card.
        if (index == own || pic == nullptr) {
            continue;
        }
        if (pic->IsReady() != 0 && pic->m_podInfo.m_nLeasedT1 == 0) {
            successor = pic;
            break;
        }
    }
    if (successor != nullptr) {
        SendCardPacket(OwnCardPacket(CardDataAddress(successor->m_card), CardOp::ScpTakeover,
                                     CardSub::ScpTakeover::Successor, 0));
    } else {
        SendCardPacket(OwnCardPacket(kAddrAllPositions, CardOp::ScpTakeover, CardSub::ScpTakeover::NoScp, 0));
    }
    // Blocks the calling thread whichever packet was sent.
    m_sleep(kWait);
    return true;
}
