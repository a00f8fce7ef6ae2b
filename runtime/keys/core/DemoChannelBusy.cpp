/*
 * Stands in for the card in Demo Mode: it builds the busy packet for a TRC, feeds it to the card
 * object as a received report, then posts a notification about it.
 */
#include "runtime/keys/core/DemoChannelBusy.h"

#include <array>
#include <cstdint>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"

namespace {}  // namespace

void SimulateDemoBusy(CCardDef* card, int keyFlag) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr || ThePositionState().GetState() != PS_DEMO_MODE) {
        return;
    }
    // The card's own report: busy type 0 (this channel's transmit), the
    // position as source, the current frequency.
    const auto cardIndex = static_cast<uint16_t>(CardDataAddress(trc->m_card) & 0xFF);
    std::array<uint8_t, CardPacket::kHeaderSize + 4> report{};
    const uint16_t own = ThePositionState().GetOwnAddress();
    CardPacket::WriteHeader(report, own, cardIndex, CardOp::ChannelBusy, keyFlag != 0 ? 1 : 0, 4);
    // The fixed indices 7 to 10 rely on a seven-byte header before the four data bytes. The
    // position address goes high byte first: 0x0123 is stored as 0x01, 0x23.
    report[7] = 0;
    report[8] = static_cast<uint8_t>(own >> 8);
    report[9] = static_cast<uint8_t>(own & 0xFF);
    report[10] = trc->GetFrequency();
    trc->TakeBusyStatus(report);
    // Posted only after the card has taken the report, so a listener that reads the card does not
    // see the state before it.
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::ChannelBusy, cardIndex);
    }
}
