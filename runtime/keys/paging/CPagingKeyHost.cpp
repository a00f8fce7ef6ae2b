/*
 * Passes the radio channel keys' events and questions to the shared encoder call stack and keeps
 * no paging state itself.
 */
#include "runtime/keys/paging/CPagingKeyHost.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/paging/CEncoderCallStack.h"

void CPagingKeyHost::OnEncoderTransmitEnded(CCardDef* trc) {
    EncoderCallStack().OnTransmitEnded(trc);
}

void CPagingKeyHost::OnEncoderLiveTransmitOff(CCardDef* /*trc*/) {
    EncoderCallStack().OnLiveTransmitOff();
}

bool CPagingKeyHost::IsEncoderSending() {
    const CEncoderCallStack& stack = EncoderCallStack();
    // The wait between two pages counts as sending too.
    return stack.IsSending() || stack.IsInterPageWaiting();
}

void CPagingKeyHost::OnPageSent(CCardDef* trc) {
    EncoderCallStack().OnPageSent(trc);
}

void CPagingKeyHost::ClearEncoderStack() {
    CEncoderCallStack& stack = EncoderCallStack();
    stack.AbortRest();
    stack.Clear();
    // Sent last, so the stack keys empty their lists once the stack itself has been cleared.
    NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, CEncoderCallStack::kValueCleared,
                   nullptr);
}
