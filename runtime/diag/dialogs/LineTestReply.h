#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/core/threads/CDiagReplySlot.h"

class CCardDef;
class CDialogUnits;
class QWidget;

// The answer of a QPL or QTI line test in the line test slot: taken only when
// it is a line test answer (157) of the expected sub-type from the card under
// test (the low 12 bits of its source: the cards set their hardware id in
// the top bits) and holds at least `payloadBytes` bytes; else nothing.
std::optional<std::array<uint8_t, CDiagReplySlot::kMaxPacket>> TakeLineTestReply(uint16_t cardIndex,
                                                                                 uint8_t subType,
                                                                                 size_t payloadBytes);

// The "Cage:", "Slot:" and "Name:" lines of a line test dialog: the card's
// cage and slot counted from 1 (1215, 1216) and the name of its line 1 (1296).
void AddLineCardStatics(QWidget* dialog, const CDialogUnits& units, const CCardDef& card, int y);
