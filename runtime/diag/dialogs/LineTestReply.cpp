/*
 * Checks the answer of a line test before a dialog reads it, and adds the lines that tell which
 * card is tested.
 */
#include "runtime/diag/dialogs/LineTestReply.h"

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "platform/CardPacket.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

namespace {}  // namespace

std::optional<std::array<uint8_t, CDiagReplySlot::kMaxPacket>> TakeLineTestReply(uint16_t cardIndex,
                                                                                 uint8_t subType,
                                                                                 size_t payloadBytes) {
    // Starts zeroed, so bytes beyond the received size read as 0.
    std::array<uint8_t, CDiagReplySlot::kMaxPacket> packet{};
    const size_t size = LineTestReplySlot.GetPacket(packet);
    // The received size is tested first, so a short or empty answer is refused before its header
    // is read. Both that size and the length in the header must cover the payload, since either
    // could be too small alone.
    if (size < CardPacket::kHeaderSize + payloadBytes || CardPacket::Length(packet) < payloadBytes ||
        CardPacket::Opcode(packet) != CardOp::LineTest || CardPacket::SubType(packet) != subType ||
        (CardPacket::Source(packet) & kCardIndexMask) != (cardIndex & kCardIndexMask)) {
        return std::nullopt;
    }
    return packet;
}

void AddLineCardStatics(QWidget* dialog, const CDialogUnits& units, const CCardDef& card, int y) {
    AddTestText(dialog, units, "IDC_CAGE_LABEL", "Cage:", 7, y, 22);
    // Cage and slot are stored from 0, so cage 0 shows as 1. The temporary string lives until the
    // call ends, long enough because AddTestText converts the caption to a QString.
    AddTestText(dialog, units, "1215", std::to_string(card.m_card.m_wCage + 1).c_str(), 30, y, 16);
    AddTestText(dialog, units, "IDC_SLOT_LABEL", "Slot:", 50, y, 20);
    AddTestText(dialog, units, "1216", std::to_string(card.m_card.m_wSlot + 1).c_str(), 71, y, 16);
    AddTestText(dialog, units, "IDC_NAME_LABEL", "Name:", 92, y, 24);
    AddTestText(dialog, units, "1296", card.GetLineName(1).c_str(), 117, y, 110);
}
