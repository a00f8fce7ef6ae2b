/*
 * Posts the key's utility number to the notification host when the key is released.
 */
#include "runtime/keys/e911/CE911UtilityHndlr.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/functions/OneFieldE911Functions.h"

IMPLEMENT_SERIAL_CLASS(CE911UtilityHndlr, CKeyPressHndlr, 0)

int CE911UtilityHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CE911Utility*>(m_pFunctionData);
    // Event 0 is the release; a press, or a key without its function data, posts nothing.
    if (event != 0 || data == nullptr) {
        return 1;
    }
    // Without a host the request is dropped silently.
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::StartE911Utility, data->m_nUtility);
    }
    return 1;
}
