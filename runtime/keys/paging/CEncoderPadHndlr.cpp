/*
 * Turns a press of a pad key into a digit for the entry display and a live digit on the call
 * stack, or, for Enter, into a stacked code. The stack's timeout is stopped before that work and
 * restarted after it. m_bHeld spans press and release, so the destructor gives up a live digit
 * only when no release has come.
 */
#include "runtime/keys/paging/CEncoderPadHndlr.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/functions/CEncoderPad.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderEntryDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CEncoderPadHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

CEncoderPadHndlr::CEncoderPadHndlr() = default;

CEncoderPadHndlr::~CEncoderPadHndlr() {
    if (m_bHeld) {
        EncoderCallStack().AbandonLiveDigit();
    }
}

// Gives -1 when the function data is missing or of another type, and OnKey then stops after the
// base call.
int CEncoderPadHndlr::Digit() const {
    const auto* data = dynamic_cast<const CEncoderPad*>(m_pFunctionData);
    return data != nullptr ? data->m_wDigit : -1;
}

int CEncoderPadHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int digit = Digit();
    if (digit < 0) {
        return 1;
    }
    CEncoderCallStack& stack = EncoderCallStack();
    if (event == 1) {
        stack.StopTimeout();
        if (digit == kEnter) {
            CEncoderEntryDisplayHndlr::StackFromDisplay(false);
        } else {
            NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::Digit, digit, this);
            m_bHeld = true;
            stack.LiveDigitDown(digit);
        }
        stack.RestartTimeout();
    } else if (event == 0 && digit != kEnter) {
        m_bHeld = false;
        stack.LiveDigitUp();
    }
    return 1;
}
