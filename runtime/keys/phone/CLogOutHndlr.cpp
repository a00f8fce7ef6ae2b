/*
 * Offers the key only where the position's own card enables operator login, then asks for
 * confirmation, switches the key off and posts the logout notification. The logout itself is left
 * to whoever receives that notification.
 */
#include "runtime/keys/phone/CLogOutHndlr.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPodInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"

IMPLEMENT_SERIAL_CLASS(CLogOutHndlr, CKeyPressHndlr, 0)

namespace {

constexpr const char* kConfirmText = "Are you sure you want to log out of this position";

}  // namespace

CLogOutHndlr::CLogOutHndlr() = default;

int CLogOutHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    // Only events 1 and -1 depend on the login setting; others pass once the base class agrees.
    // For those two, a missing position card refuses the press.
    if (event != 1 && event != -1) {
        return 1;
    }
    const CPodInfo* own = Runtime().PositionState().GetOwnPicInfo();
    return own != nullptr && own->m_nEnableOperatorLogin != 0 ? 1 : 0;
}

int CLogOutHndlr::OnKey(CKeyView*, int event, CCanvas*, int) {
    if (event != 1 && event != -1) {
        return 1;
    }
    // Any answer but OK leaves the key state untouched.
    if (CMessageBox::Show(kConfirmText, "", MessageButtons::OkCancel, MessageIcon::Question) != IDOK) {
        return 1;
    }
    m_nOn = 0;
    SetKeyState(0, nullptr, 1);
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::LogOut, 0);
    }
    return 1;
}
