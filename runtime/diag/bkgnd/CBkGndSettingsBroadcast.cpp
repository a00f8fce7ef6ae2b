/*
 * Sends the diagnostics settings and the GSC test switch on request. Request only sets a flag
 * under the lock; Serve, called by the owning thread, does the sending and clears the flag, so
 * several requests before one step cost a single broadcast.
 */
#include "runtime/diag/bkgnd/CBkGndSettingsBroadcast.h"

#include "model/CardOpcodes.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

void CBkGndSettingsBroadcast::Request() {
    std::lock_guard guard(m_lock);
    m_requested = true;
}

void CBkGndSettingsBroadcast::Serve() {
    std::lock_guard guard(m_lock);
    if (!m_requested) {
        return;
    }
    CPositionState& position = m_context.Position();
    const auto settings = position.GetDiagSettings();
    for (const auto& [index, card] : m_context.Cards().PositionsByIndex()) {
        // The pause is checked before each position, and ends only this loop: the two GSC packets
        // below still go out and the request counts as served.
        if (m_context.IsOwnerPaused()) {
            break;
        }
        CCardPacket packet(index, m_context.OwnAddress(), CardOp::DiagSettings,
                           CardSub::DiagSettings::Settings, static_cast<uint16_t>(settings.size()));
        packet.PutBytes(0, settings);
        m_context.Send(packet);
    }
    const bool gsc = position.IsGscBusTestEnabled() != 0;
    m_context.SendOwn(kAddrAllCards, CardOp::DiagSettings, CardSub::DiagSettings::GscCardTest,
                      {static_cast<uint8_t>(gsc ? 1 : 0)});
    m_context.SendOwn(kAddrAllPositions, CardOp::DiagSettings, CardSub::DiagSettings::GscPositionTest,
                      {static_cast<uint8_t>(gsc ? 3 : 2)});
    m_requested = false;
}
