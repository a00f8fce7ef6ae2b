/*
 * Posts a notification on a key press, pairing a window command with the x and y of the key's
 * function data. The command comes from WindowCommand, which each of the two handlers answers with
 * its own id, while PackedPosition accepts either kind of function data and gives 0 for anything
 * else.
 */
#include "runtime/keys/e911/CE911TddKeyboardHndlr.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/functions/CE911TddKeyEntry.h"
#include "model/functions/CE911TddKeyboard.h"

IMPLEMENT_SERIAL_CLASS(CE911TddKeyboardHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddKeyEntryHndlr, CKeyPressHndlr, 0)

namespace {

// x goes in the high 16 bits and y in the low 16: 2 and 3 give 0x00020003. The mask keeps a
// negative y from overwriting x, and the shift is done unsigned so that a negative x is no
// problem: -1 and 5 give 0xFFFF0005, that is -65531.
intptr_t Pack(int32_t x, int32_t y) {
    const auto high = static_cast<uint32_t>(x) << 16;
    const auto low = static_cast<uint32_t>(y) & 0xFFFFU;
    return static_cast<intptr_t>(static_cast<int32_t>(high | low));
}

}  // namespace

int CE911TddKeyboardHndlr::CanPress(int& /*event*/) {
    return 1;
}

int CE911TddKeyboardHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(WindowCommand(), PackedPosition());
    }
    return 1;
}

int CE911TddKeyboardHndlr::OnNotify(int /*functionType*/, intptr_t /*event*/, intptr_t /*value*/,
                                    const void* /*source*/) {
    return 0;
}

intptr_t CE911TddKeyboardHndlr::PackedPosition() const {
    if (const auto* keyboard = dynamic_cast<const CE911TddKeyboard*>(m_pFunctionData)) {
        return Pack(keyboard->m_nX, keyboard->m_nY);
    }
    if (const auto* entry = dynamic_cast<const CE911TddKeyEntry*>(m_pFunctionData)) {
        return Pack(entry->m_nX, entry->m_nY);
    }
    return 0;
}

uint32_t CE911TddKeyboardHndlr::WindowCommand() const {
    return NotifyId::DisplayKeyboard;
}

// Passes events on to CKeyPressHndlr, where the keyboard handler answers 0 to them all.
int CE911TddKeyEntryHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    return CKeyPressHndlr::OnNotify(functionType, event, value, source);
}

uint32_t CE911TddKeyEntryHndlr::WindowCommand() const {
    return NotifyId::DisplayKeyEntry;
}
