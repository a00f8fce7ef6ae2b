/*
 * Tells a short press from a long one with a countdown in the caption status stack. A press
 * records the handler as current and starts the count; whichever comes first, release or timer,
 * clears the current key before calling the press method, so the other finds nothing to do. The
 * current key lives in the position runtime, not in the handler, so it can be cleared when the
 * handler goes.
 */
#include "runtime/keys/core/CSustainKeyPressHndlr.h"

#include <algorithm>

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/CMainFrameHost.h"

IMPLEMENT_SERIAL_CLASS(CSustainKeyPressHndlr, CKeyPressHndlr, 0)

namespace {
// The held key, kept in the position runtime. The status bar's countdown
// holds the address of `current` and reads it when the count runs out, so a
// hold that ended (or a handler that went) is never called.
struct CSustainKeyState : CRuntimePart {
    CSustainTimerTarget* current = nullptr;
    // Resets the value in place; the address given to the countdown stays the same.
    void Reset() override { current = nullptr; }
};

CSustainKeyState& State() {
    return ThePositionRuntime().Part<CSustainKeyState>();
}
}  // namespace

CSustainKeyPressHndlr* CurrentSustainKey() {
    // The downcast holds because OnKey, the only place that sets a non-null value, stores a
    // CSustainKeyPressHndlr.
    return static_cast<CSustainKeyPressHndlr*>(State().current);
}

CSustainKeyPressHndlr::CSustainKeyPressHndlr() = default;

CSustainKeyPressHndlr::CSustainKeyPressHndlr(CRtFunction* function) : CKeyPressHndlr(function) {}

// Only the handler that is current ends the hold; destroying another one must not cancel a
// countdown that is not its own.
CSustainKeyPressHndlr::~CSustainKeyPressHndlr() {
    if (CurrentSustainKey() == this) {
        ClearSustainKey();
    }
}

void CSustainKeyPressHndlr::InitHandler() {
    const std::string caption = GetKeyCaptionText();
    m_caption.fill('\0');
    // Copies at most 31 characters, leaving the last byte as the terminator: a 40-character
    // caption is cut to its first 31. The fill above also ends shorter ones.
    std::copy_n(caption.begin(), std::min(caption.size(), m_caption.size() - 1), m_caption.begin());
}

int CSustainKeyPressHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        SetWaitCursor(true);
        State().current = this;
        // Passes the address of the slot, not the handler, so the slot can be nulled while the
        // countdown still knows it.
        CaptionStatusStack().SetFunctionStatus(CCaptionStatusStack::kFunctionValidate, kHoldSeconds,
                                               reinterpret_cast<intptr_t>(&State().current));
        return 1;
    }
    if (event == 0) {
        // Null here means the long press has already run, so the release only turns the wait
        // cursor off.
        if (CurrentSustainKey() != nullptr) {
            ClearSustainKey();
            OnShortPress(view, event, dc, viewResult);
        }
        SetWaitCursor(false);
    }
    return 1;
}

void CSustainKeyPressHndlr::OnSustainTimer(int) {
    // Cleared before OnLongPress so that the release that follows is not taken for a short press
    // as well.
    ClearSustainKey();
    OnLongPress();
    SetWaitCursor(false);
}

int CSustainKeyPressHndlr::OnShortPress(CKeyView*, int, CCanvas*, int) {
    return 1;
}

void CSustainKeyPressHndlr::OnLongPress() {}

void CSustainKeyPressHndlr::ClearSustainKey() {
    // Overwrites the countdown entry with one that carries no slot address, then empties the slot.
    CaptionStatusStack().SetFunctionStatus(CCaptionStatusStack::kFunctionValidate, 1, 0);
    State().current = nullptr;
}
