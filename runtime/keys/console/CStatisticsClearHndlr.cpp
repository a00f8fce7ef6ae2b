/*
 * On a long press, asks the background diagnostics to clear the statistics; when the host has
 * none, the press does nothing.
 */
#include "runtime/keys/console/CStatisticsClearHndlr.h"

#include "runtime/core/threads/CBackgroundDiagnostics.h"
#include "runtime/keys/core/CKeyFamilyHost.h"

IMPLEMENT_SERIAL_CLASS(CStatisticsClearHndlr, CSustainKeyPressHndlr, 0)

CStatisticsClearHndlr::CStatisticsClearHndlr() = default;

void CStatisticsClearHndlr::OnLongPress() {
    if (CBackgroundDiagnostics* diagnostics = KeyFamilyHost().BackgroundDiagnostics()) {
        diagnostics->ClearStatistics();
    }
}
