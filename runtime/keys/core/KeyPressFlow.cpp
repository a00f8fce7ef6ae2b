/*
 * Carries one key event through the pending mode, the handler's own check, the key view and at
 * last OnKey; an earlier stage can end the flow before a later one hears of it. The second
 * overload builds a KeyPress from a handler and its runtime function and takes the same path.
 */
#include "runtime/keys/core/KeyPressFlow.h"

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/PendingModeFunction.h"

namespace {

constexpr int kRelease = 0;
constexpr int kMove = 3;

}  // namespace

int RunKeyPressFlow(const KeyPress& press) {
    // An accepted press's message is shown as the flow ends, after its packet.
    const COperatorMessageHold hold;
    const bool fromKey = press.from == KeyPress::From::Key;
    if (fromKey && press.event != kMove) {
        if (const CRtFunction* pending = GetPendingModeFunction(); pending != nullptr) {
            if (CKeyPressHndlr* modal = pending->GetHandler();
                modal != nullptr && modal->OnOtherKey(press.key, press.event, press.dc, 0) != 0) {
                return 1;
            }
        }
    }
    CKeyPressHndlr* handler =
        press.handler != nullptr ? press.handler : (press.key != nullptr ? press.key->GetHandler() : nullptr);
    // A handler without a key still goes on from here, so past this check a null key means the
    // handler is there to ask for a view.
    if ((press.key == nullptr && handler == nullptr) || !press.deliver) {
        return 0;
    }
    // CanPress may rewrite the code it is given, such as -1 into 1, so it works on a copy and the
    // view and OnKey get the rewritten value.
    int event = press.event;
    if (handler != nullptr && press.ask && handler->CanPress(event) == 0) {
        return 0;
    }
    CKeyView* view = press.key != nullptr ? press.key->GetKeyView() : handler->GetKeyView();
    int result = 0;
    if (fromKey && view != nullptr) {
        result = view->HandlePointerAt(event, press.dc, event == kRelease ? nullptr : press.point);
    }
    if (result < 0 || handler == nullptr) {
        return 0;
    }
    // A release reports 0 even when the view answered with something greater.
    handler->OnKey(view, event, press.dc, event == kRelease ? 0 : result);
    return 1;
}

int RunKeyPressFlow(CKeyPressHndlr& handler, int event, CCanvas* dc) {
    CRtFunction* key = handler.GetRtFunction();
    return RunKeyPressFlow(KeyPress{.key = key,
                                    .handler = &handler,
                                    .event = event,
                                    .dc = dc,
                                    .from = key != nullptr ? KeyPress::From::Key : KeyPress::From::Command});
}
