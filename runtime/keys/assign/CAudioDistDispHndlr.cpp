/*
 * Lists the channels and receivers whose select state is set, reading that state afresh from the
 * cards on each event. The audio distribution key sends the fill and clear events. The list is
 * emptied before the event is examined, so a refill never adds to old rows.
 */
#include "runtime/keys/assign/CAudioDistDispHndlr.h"

#include <string>

#include "model/cards/CCardDef.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CListControlView.h"
#include "runtime/keys/core/ChannelState.h"

IMPLEMENT_SERIAL_CLASS(CAudioDistDispHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kEventClear = 1;
}  // namespace

int CAudioDistDispHndlr::OnNotify(int functionType, intptr_t event, intptr_t, const void*) {
    auto* list = dynamic_cast<CListControlView*>(GetKeyView());
    if (functionType != kFunctionType || list == nullptr) {
        return 0;
    }
    list->DeleteAllItems();
    // Every event other than clear goes on to refill the list, not only the fill event.
    if (event == kEventClear) {
        return 1;
    }
    // The selected channels and receivers from the top, in card table order.
    int row = 0;
    auto show = [&](const std::string& name) { list->InsertItem(row++, name, 0); };
    for (const auto& entry : TheCardTable().CardsByIndex()) {
        CCardDef* card = entry.second;
        if (card == nullptr) {
            continue;
        }
        // A TRC has one channel, asked for as number 0, while the receivers of a TRI count from 1.
        if (card->GetCardType() == kCardTypeTrc) {
            if (GetChannelSelectState(card, 0) != 0) {
                show(TheCardTable().GetCardNameOf(*card));
            }
        } else if (card->GetCardType() == kCardTypeTri) {
            for (int receiver = 1; receiver <= CTriInfo::kReceiverCount; ++receiver) {
                if (GetChannelSelectState(card, receiver) != 0) {
                    show(card->GetLineName(receiver));
                }
            }
        }
    }
    return 1;
}
