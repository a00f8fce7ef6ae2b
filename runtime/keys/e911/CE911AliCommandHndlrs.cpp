/*
 * Turns presses of the ANI/ALI command keys into notifications for the display keys of one group.
 * These handlers add no data of their own: ActingGroup filters the event and yields the group, and
 * NotifyHandlers carries it as the value. The data request key goes further: it asks for a number
 * and starts a request in the position state before a controller is asked.
 */
#include "runtime/keys/e911/CE911AliCommandHndlrs.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <string>

#include "model/HandlerEvents.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/e911/CCallNotesDisplayHndlr.h"
#include "runtime/keys/e911/CE911AliDisplayHndlr.h"
#include "runtime/keys/e911/CE911AniDisplayHndlr.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "runtime/keys/e911/CE911SiteInfoHndlr.h"
#include "runtime/keys/e911/E911KeyGroups.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

IMPLEMENT_SERIAL_CLASS(CE911AniAliDisplayClearHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911AliDisplayPrintHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911AliDisplayRefreshHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911AliDataRequestHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911AliSendFaxHndlr, CKeyPressHndlr, 0)

namespace {

// The group of a command key that acts now: a press of a key with function
// data; -1 otherwise.
int ActingGroup(const CData* data, int event) {
    if (event != 1 || data == nullptr) {
        return -1;
    }
    return E911Keys::GroupOf(data);
}

}  // namespace

int CE911AniAliDisplayClearHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int group = ActingGroup(m_pFunctionData, event);
    // Group 0 ends here as well as -1, so neither reaches the displays.
    if (group <= 0) {
        return 1;
    }
    NotifyHandlers(CE911AniDisplayHndlr::kFunctionType, PhoneEvent::Clear, group, nullptr);
    NotifyHandlers(CE911AliDisplayHndlr::kFunctionType, PhoneEvent::Clear, group, nullptr);
    NotifyHandlers(CE911SiteInfoHndlr::kFunctionType, SiteInfoEvent::Clear, group, nullptr);
    NotifyHandlers(CCallNotesDisplayHndlr::kFunctionType, CallNotesEvent::Clear, group, nullptr);
    return 1;
}

int CE911AliDisplayPrintHndlr::CanPress(int& /*event*/) {
    return 1;
}

int CE911AliDisplayPrintHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int group = ActingGroup(m_pFunctionData, event);
    if (group > 0) {
        // The key passes itself as source, because the ALI display reads the message prompt
        // setting from the sender's function data.
        NotifyHandlers(CE911AliDisplayHndlr::kFunctionType, PhoneEvent::Print, group, this);
    }
    return 1;
}

int CE911AliDisplayRefreshHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int group = ActingGroup(m_pFunctionData, event);
    if (group >= 0) {
        NotifyHandlers(CE911AniDisplayHndlr::kFunctionType, PhoneEvent::Refresh, group, nullptr);
    }
    return 1;
}

int CE911AliDataRequestHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int group = ActingGroup(m_pFunctionData, event);
    if (group < 0) {
        return 1;
    }
    std::string number;
    // Leaving the keypad by anything but OK starts no request and notifies nobody.
    if (E911KeyHost().RunAliRequest(number) != IDOK) {
        return 1;
    }
    // The site information and call notes keys look the number up even
    // while an earlier request still holds the ALI controller.
    const int accepted = Runtime().PositionState().StartAliRequest(group, number);
    E911Keys::NotifyCallerNumber(group, number.c_str());
    // Only an accepted request goes to the controllers, and if they refuse it the entry just made
    // is cancelled. When accepted is not 1, the && skips both calls, so the earlier request stays
    // as it was.
    if (accepted == 1 && !Runtime().Part<CPhoneLineManager>().AliControllers().RequestAliData(number)) {
        Runtime().PositionState().CancelAliRequest();
    }
    return 1;
}

int CE911AliSendFaxHndlr::CanPress(int& /*event*/) {
    return 1;
}

int CE911AliSendFaxHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int group = ActingGroup(m_pFunctionData, event);
    if (group >= 0) {
        // As source, the key also supplies the fax number from its function data.
        NotifyHandlers(CE911AliDisplayHndlr::kFunctionType, PhoneEvent::Fax, group, this);
    }
    return 1;
}
