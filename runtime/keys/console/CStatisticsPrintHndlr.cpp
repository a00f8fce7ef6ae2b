/*
 * On a long press, asks the background diagnostics to print the statistics; when the host has
 * none, the press does nothing.
 */
#include "runtime/keys/console/CStatisticsPrintHndlr.h"

#include "runtime/core/threads/CBackgroundDiagnostics.h"
#include "runtime/keys/core/CKeyFamilyHost.h"

IMPLEMENT_SERIAL_CLASS(CStatisticsPrintHndlr, CSustainKeyPressHndlr, 0)

CStatisticsPrintHndlr::CStatisticsPrintHndlr() = default;

void CStatisticsPrintHndlr::OnLongPress() {
    if (CBackgroundDiagnostics* diagnostics = KeyFamilyHost().BackgroundDiagnostics()) {
        diagnostics->PrintStatistics();
    }
}
