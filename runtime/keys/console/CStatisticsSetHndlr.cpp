/*
 * Posts the command for the statistics interval dialog on any event but a release; the base class
 * handles the key itself in both cases.
 */
#include "runtime/keys/console/CStatisticsSetHndlr.h"

#include "model/NotificationIds.h"
#include "runtime/keys/core/CKeyFamilyHost.h"

IMPLEMENT_SERIAL_CLASS(CStatisticsSetHndlr, CKeyPressHndlr, 0)

CStatisticsSetHndlr::CStatisticsSetHndlr() = default;

int CStatisticsSetHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 0) {
        KeyFamilyHost().PostCommand(NotifyId::StatisticsSetInterval, 0);
    }
    return 1;
}
