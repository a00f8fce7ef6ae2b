/*
 * Hides a screen, then notifies the Window Timer handlers with its name. With a view the screen is
 * the one holding the key; without a view the name comes from the current macro step, and a
 * missing step or empty name ends the call with 0.
 */
#include "runtime/keys/console/CWindowDoneHndlr.h"

#include <string>

#include "model/functions/COpfnMacro.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/console/CWindowTimerHndlr.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/MacroStepContext.h"

IMPLEMENT_SERIAL_CLASS(CWindowDoneHndlr, CKeyPressHndlr, 0)

CWindowDoneHndlr::CWindowDoneHndlr() = default;

int CWindowDoneHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 0) {
        return 1;
    }
    CKeyFamilyHost& host = KeyFamilyHost();
    std::string screen;
    bool found = false;
    if (view != nullptr) {
        screen = host.ScreenNameOf(m_pRtFunction);
        found = !screen.empty();
        host.HidePopupScreen(m_pRtFunction);
        SetKeyState(0, dc, 1);
    } else {
        const COpfnMacro* step = CurrentMacroStep();
        if (step == nullptr || step->m_strScreenText.empty()) {
            return 0;
        }
        screen = step->m_strScreenText;
        found = host.HideScreen(screen);
    }
    // The notice carries the address of a local string, so receivers may use it only during the
    // call; a null source means no screen was found.
    NotifyHandlers(CWindowTimerHndlr::kFunctionType, CWindowTimerHndlr::kEventWindowDone, 0,
                   found ? &screen : nullptr);
    return 1;
}
