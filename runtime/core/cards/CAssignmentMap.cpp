/*
 * Turns the line assignment records of the PIC cards into a lookup by position and assignment
 * number, and shows one position's assignments on keys. Rebuild fills the map from scratch, then
 * tells the handlers and calls ShowAssignments, which can also be called alone for another
 * position.
 */
#include "runtime/core/cards/CAssignmentMap.h"

#include <array>

#include "model/FunctionTypeIds.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtPicInfo.h"

namespace {
constexpr int kAssignmentStatusFunction = 6;
}  // namespace

uint16_t CAssignmentMap::ChannelOfRecordValue(uint16_t valueB) {
    // For example, 0x3045 keeps 0x45 and moves the 3 down four bits, giving 0x345; bits 8 to 11 of
    // the record value are ignored.
    return static_cast<uint16_t>((valueB & 0x00FF) | ((valueB >> 4) & 0x0F00));
}

void CAssignmentMap::Rebuild() {
    RemoveAll();
    for (const auto& [position, card] : TheCardTable().PositionsByIndex()) {
        const auto* pic = dynamic_cast<const CRtPicInfo*>(card);
        if (pic == nullptr) {
            continue;
        }
        for (int n = 0; n < CRtPicInfo::kAssignmentCount; ++n) {
            std::array<uint8_t, CRtPicInfo::kAssignmentRecordSize> record{};
            if (pic->GetAssignment(n, record) == 0) {
                continue;
            }
            // The value is stored low byte first: bytes 0x45 and 0x30 give 0x3045.
            const auto valueB = static_cast<uint16_t>(record[4] | record[5] << 8);
            // Records count from 0, assignment numbers from 1.
            SetAt(position, static_cast<uint16_t>(n + 1), ChannelKeyItem(ChannelOfRecordValue(valueB)));
        }
    }
    // Comes after the loop, so handlers that look into the map find it complete.
    NotifyHandlers(kAssignmentStatusFunction, 0, 0, nullptr);
    ShowAssignments(CInstalledKeyHandlerHost().GetSelectedAssignablePosition());
}

void CAssignmentMap::ShowAssignments(uint16_t position) const {
    if (position == kNoPosition) {
        return;
    }
    // Clearing comes before the lookup, so a position without assignments leaves the keys blank
    // instead of showing the previous position's.
    NotifyHandlers(FunctionTypeId::AssignmentPlaceHolder, 0, 0, nullptr);
    const Inner* inner = GetInner(position);
    if (inner == nullptr) {
        return;
    }
    for (const auto& [number, item] : *inner) {
        const std::optional<std::string> caption = GetChannelCaption(ChannelKeyOf(item));
        // The caption pointer is valid only during this call; it is null when no key is registered
        // for the channel.
        NotifyHandlers(FunctionTypeId::AssignmentPlaceHolder, number, 1,
                       caption ? caption->c_str() : nullptr);
    }
}

std::optional<std::string> CAssignmentMap::GetChannelCaption(uint16_t channel) {
    return CInstalledKeyHandlerHost().FindAssignableChannelCaption(channel);
}
