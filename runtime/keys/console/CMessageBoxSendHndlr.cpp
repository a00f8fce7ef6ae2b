/*
 * Stores the key's text in the shared box table first, then tells the receive handlers here, and
 * last, when cross-indication is set, sends the same text out as a card packet. If the table
 * reports 0 for the store, neither later step follows.
 */
#include "runtime/keys/console/CMessageBoxSendHndlr.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "model/MacroMaps.h"
#include "model/functions/CMessageBoxSend.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/console/CMessageBoxReceiveHndlr.h"

IMPLEMENT_SERIAL_CLASS(CMessageBoxSendHndlr, CKeyPressHndlr, 0)

namespace {

constexpr uint8_t kMessageKind = 2;
constexpr uint16_t kHeadBytes = 4;

}  // namespace

CMessageBoxSendHndlr::CMessageBoxSendHndlr() = default;

CCardPacket CMessageBoxSendHndlr::MessagePacket(std::string_view text, uint16_t boxId) {
    // A text holding a zero ends there, as the receiving positions read it.
    text = text.substr(0, std::min(text.find('\0'), kMaxSentText));
    // The count includes the closing zero, so "HELLO" gives 6 and a payload of 10 bytes: two for
    // the box id, one for the kind, one for the count, five letters and the zero. The cut to 236
    // characters keeps the count at 237 or less, which fits its single byte.
    const auto counted = static_cast<uint8_t>(text.size() + 1);
    CCardPacket packet = OwnCardPacket(kAddrAllPositions, CardOp::ChannelMessage, 0, counted + kHeadBytes);
    packet.PutWord(0, boxId).PutByte(2, kMessageKind).PutByte(3, counted);
    packet.PutBytes(kHeadBytes, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    packet.PutByte(kHeadBytes + text.size(), 0);
    return packet;
}

int CMessageBoxSendHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CMessageBoxSend*>(m_pFunctionData);
    if (event == 0 || data == nullptr) {
        return 1;
    }
    if (theMessageBoxTexts.SetText(data->m_wBoxId, data->m_strMessageText) == 0) {
        return 1;
    }
    NotifyHandlers(CMessageBoxReceiveHndlr::kFunctionType, data->m_wBoxId, 0, nullptr);
    if (data->m_nCrossIndicate != 0) {
        SendCardPacket(MessagePacket(data->m_strMessageText, data->m_wBoxId));
    }
    return 1;
}
