/*
 * Opens the takeover dialog on a key press through the installed host, and shows the takeover
 * state by flashing the key. The flashing is set in OnNotify, from the event value, and not from
 * the dialog's result.
 */
#include "runtime/keys/takeover/CChannelPositionTakeoverHndlr.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/takeover/CTakeoverHost.h"

IMPLEMENT_SERIAL_CLASS(CChannelPositionTakeoverHndlr, CKeyPressHndlr, 0)

int CChannelPositionTakeoverHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        // Without an installed host the press still counts as handled, but no dialog opens.
        if (CTakeoverHost* services = Runtime().Service<CTakeoverHost>().Installed()) {
            services->RunTakeoverDialog();
        }
    }
    return 1;
}

int CChannelPositionTakeoverHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t /*state*/,
                                            const void* /*source*/) {
    // Returning 0 leaves notifications of other function types unhandled.
    if (functionType != kFunctionType) {
        return 0;
    }
    // The event is Apply's result: 1 while any takeover is in force.
    if (CKeyView* view = GetKeyView()) {
        view->SetFlashing(bindingKind == 1 ? 1 : 0);
    }
    return 1;
}
