#include "runtime/keys/core/CUIHndlr.h"

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"

IMPLEMENT_SERIAL_CLASS(CUIHndlr, CProcessHndlr, 0)

int CUIHndlr::RouteKeyEvent(CRtFunction* key, int action, CCanvas* dc, int pointerResult) {
    if (key == nullptr || key->GetHandler() == nullptr) {
        return 0;
    }
    return key->GetHandler()->OnKey(key->GetKeyView(), action, dc, pointerResult);
}
