/*
 * Runs the whole call stack for as long as the key is held. A press stacks the displayed code,
 * rebuilds the channel list, queues every page again, takes the transmit and starts sending; a
 * release aborts the rest. The key stays on only while pages are still queued, otherwise it is
 * switched off and the transmit given back at once.
 */
#include "runtime/keys/paging/CEncoderSendHndlr.h"

#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/TransmitOwner.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderEntryDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CEncoderSendHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

CEncoderSendHndlr::CEncoderSendHndlr() = default;

CEncoderSendHndlr::~CEncoderSendHndlr() {
    EncoderCallStack().ForgetHandler(this);
}

// The event is a reference, so a latching -1 rewritten to 1 here is what the base check and the
// caller see. A latching press is refused silently, an ordinary one with a message.
int CEncoderSendHndlr::CanPress(int& event) {
    const bool heldElsewhere = TransmitOwner() != nullptr && TransmitOwner() != this;
    if (event == 1 && heldElsewhere) {
        ShowOperatorMessage(OperatorMessageId::Transmitting);
        return 0;
    }
    if (event == -1) {
        const CEncoderCallStack& stack = EncoderCallStack();
        if (stack.IsSending() || stack.IsLiveActive() || heldElsewhere) {
            return 0;
        }
        event = 1;
    }
    return CKeyPressHndlr::CanPress(event);
}

int CEncoderSendHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CEncoderCallStack& stack = EncoderCallStack();
    stack.StopTimeout();
    if (event == 0) {
        stack.AbortRest();
        NotifyHandlers(kFunctionType, CEncoderCallStack::kTransmitStateKind, 0, this);
        return 1;
    }
    if (event != 1) {
        return 1;
    }
    // Stacking comes before the checks below, so the shown code is offered to the stack even when
    // this press cannot start a run.
    CEncoderEntryDisplayHndlr::StackFromDisplay(true);
    if (stack.IsLiveActive()) {
        SetKeyState(0, dc, 1);
        ShowOperatorMessage(OperatorMessageId::StackWhileDtmfLive);
        return 1;
    }
    // A transmit already held by this key does not block a new run.
    if (!stack.IsSending() && (TransmitOwner() == nullptr || TransmitOwner() == this)) {
        stack.ClearChannelList();
        stack.BuildChannelList();
        stack.RequeueAll();
        stack.TakeTransmit(this);
        // A nonzero start with nothing left queued counts as finished: the key goes off and the
        // transmit is released. Only a start of 0 sets the timeout going again.
        const int started = stack.SendFrom(true);
        if (started != 0 && stack.NextQueued() >= 0) {
            NotifyHandlers(kFunctionType, CEncoderCallStack::kTransmitStateKind, 1, this);
            return 1;
        }
        if (started == 0) {
            stack.RestartTimeout();
        }
        SetKeyState(0, dc, 1);
        stack.ReleaseTransmit();
        return 1;
    }
    ShowOperatorMessage(stack.IsSending() ? OperatorMessageId::StackSending
                                          : OperatorMessageId::Transmitting);
    // The key goes off when no page waits; with pages queued, the send keys are told that the run
    // goes on.
    if (stack.NextQueued() < 0) {
        SetKeyState(0, dc, 1);
    } else {
        NotifyHandlers(kFunctionType, CEncoderCallStack::kTransmitStateKind, 1, this);
    }
    return 1;
}
