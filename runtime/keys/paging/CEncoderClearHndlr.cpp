/*
 * Turns a press of the clear key (event 1) into an action chosen by the key data's clear type.
 * Types 0 and 1 are passed on to the entry display, 2 and 3 change the call stack here and then
 * announce it, and 4 is only announced. The idle time-out is stopped during this and restarted at
 * the end, even when nothing was cleared.
 */
#include "runtime/keys/paging/CEncoderClearHndlr.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/functions/CEncoderClear.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/paging/CEncoderCallStack.h"

IMPLEMENT_SERIAL_CLASS(CEncoderClearHndlr, CKeyPressHndlr, 0)

namespace {

// The values travel in the Clear event, and the entry display tests for 0 and 1, so they can't be
// renumbered here alone.
enum ClearType : int { kBackspace = 0, kEntryLine = 1, kEntireStack = 2, kLastItem = 3, kSelectedItem = 4 };

}  // namespace

int CEncoderClearHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CEncoderClear*>(m_pFunctionData);
    if (event != 1 || data == nullptr) {
        return 1;
    }
    CEncoderCallStack& stack = EncoderCallStack();
    stack.StopTimeout();
    const int type = data->m_wClearType;
    switch (type) {
        case kBackspace:
        case kEntryLine:
            NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::Clear, type, this);
            break;
        case kEntireStack:
            if (!stack.IsSending()) {
                stack.Clear();
                NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, type, this);
            }
            break;
        case kLastItem:
            if (stack.RemoveLast() != 0) {
                NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, type, this);
            }
            break;
        case kSelectedItem:
            if (!stack.IsSending()) {
                NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, type, this);
            }
            break;
        default:
            break;
    }
    stack.RestartTimeout();
    return 1;
}
