#include "runtime/keys/core/KeyPressFlow.h"

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/PendingModeFunction.h"

int RunKeyPressFlow(CRtFunction& key, int event, CCanvas* dc) {
    CKeyPressHndlr* handler = key.GetHandler();
    return handler != nullptr ? RunKeyPressFlow(*handler, event, dc) : 0;
}

int RunKeyPressFlow(CKeyPressHndlr& handler, int event, CCanvas* dc) {
    CRtFunction* key = handler.GetRtFunction();
    if (const CRtFunction* pending = GetPendingModeFunction(); pending != nullptr && key != nullptr) {
        if (CKeyPressHndlr* modal = pending->GetHandler();
            modal != nullptr && modal->OnOtherKey(key, event, dc, 0) != 0) {
            return 1;
        }
    }
    if (handler.CanPress(event) == 0) {
        return 0;
    }
    CKeyView* view = handler.GetKeyView();
    const int result = view != nullptr ? view->HandlePointer(event, dc) : 0;
    if (result < 0) {
        return 0;
    }
    handler.OnKey(view, event, dc, result);
    return 1;
}
