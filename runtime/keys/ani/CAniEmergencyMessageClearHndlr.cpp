/*
 * Passes a press on to the message displays of the same channel, since the selected emergency is
 * known only to their lists.
 */
#include "runtime/keys/ani/CAniEmergencyMessageClearHndlr.h"

#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/ani/CAniMessageDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CAniEmergencyMessageClearHndlr, CKeyPressHndlr, 0)

int CAniEmergencyMessageClearHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    // Must equal kMessageSubClearKey of CAniMessageDisplayHndlr, which acts on it in OnStatus.
    constexpr int kSubClearKey = 2;
    int subIndex = 0;
    uint16_t address = kNoAddress;
    if (FindBoundCard(subIndex, false, &address) == nullptr) {
        return 0;
    }
    NotifyByResource(address, CAniMessageDisplayHndlr::kFunctionType, kSubClearKey, 1, nullptr);
    return 1;
}
