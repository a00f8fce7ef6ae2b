/*
 * Rebuilds a list of channel assignments from the card table whenever its function type is
 * notified. It walks the positions by index, reads each assignment record and turns it into a row.
 * Nothing is kept between events, so the list is always built from the current cards.
 */
#include "runtime/keys/assign/CAssignmentStatusDisplayHndlr.h"

#include <array>
#include <optional>
#include <string>

#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/assign/CAssignmentListView.h"
#include "runtime/keys/core/CKeyView.h"

IMPLEMENT_SERIAL_CLASS(CAssignmentStatusDisplayHndlr, CKeyPressHndlr, 0)

int CAssignmentStatusDisplayHndlr::OnNotify(int functionType, intptr_t, intptr_t, const void*) {
    // The list interface is separate from the key view class, so the cast succeeds only for a view
    // that implements both.
    auto* list = dynamic_cast<CAssignmentListView*>(GetKeyView());
    if (functionType != kFunctionType || list == nullptr) {
        return 0;
    }
    list->ClearRows();
    for (const auto& [position, card] : TheCardTable().PositionsByIndex()) {
        const auto* pic = dynamic_cast<const CRtPicInfo*>(card);
        if (pic == nullptr) {
            continue;
        }
        const std::string name = TheCardTable().GetCardNameOf(*card);
        for (int index = 0; index < CRtPicInfo::kAssignmentCount; ++index) {
            std::array<uint8_t, CRtPicInfo::kAssignmentRecordSize> bytes{};
            // Unused indexes give no row, so the numbers shown can have gaps: records at 0 and 4
            // appear as 1 and 5.
            if (pic->GetAssignment(index, bytes) == 0) {
                continue;
            }
            const SAssignmentRecord record = SAssignmentRecord::FromBytes(bytes);
            const std::optional<std::string> caption = CAssignmentMap::GetChannelCaption(record.ChannelKey());
            // An assignment whose channel has no caption still gets its row, with an empty
            // caption.
            list->AddRow(name, index + 1, caption.value_or(std::string()));
        }
    }
    return 1;
}
