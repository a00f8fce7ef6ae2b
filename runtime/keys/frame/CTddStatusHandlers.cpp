/*
 * Passes received TDD characters to the line and on to the TDD display keys, and runs the two
 * windows in which the operator types a reply. A window is made at its first show, then kept and
 * hidden on close, so later requests reuse it. Typed text from either window goes through the one
 * shared buffer, where each message replaces the one before.
 */
#include "runtime/keys/frame/CTddStatusHandlers.h"

#include <algorithm>
#include <string>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/NotificationIds.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/frame/CTddTextWindows.h"
#include "runtime/keys/frame/StatusParam.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

using namespace StatusParam;

namespace {}  // namespace

CTddStatusHandlers::CTddStatusHandlers(CTddTextWindows& windows) : m_windows(windows) {}

CTddStatusHandlers::~CTddStatusHandlers() = default;

// A param of 0x01410005 means line key 5, character code 0x41 and kind 1.
void CTddStatusHandlers::OnTddCharReceived(intptr_t param) {
    const uint16_t key = LowWord(param);
    CPhoneLine* line = TheCardTable().FindLineByKey(key);
    if (line == nullptr) {
        return;
    }
    const uint8_t code = Byte(param, 2);
    const uint8_t kind = Byte(param, 3);
    char character = 0;
    // Without a character to show, the step that detects the mode is skipped as well.
    if (line->AddTddChar(code, kind, character) == 0 || character == 0) {
        return;
    }
    // The cast keeps codes above 127 from becoming negative where char is signed.
    NotifyHandlers(FunctionTypeId::E911TddDisplay, PhoneEvent::CharReceived,
                   static_cast<unsigned char>(character), nullptr);
    // A character in another mode than the line's shows the caller talks
    // TDD before the card reported it: the TDD keys follow.
    if (line->IsQtiLine() && PhoneKeys::IsOwnLineOnline(*line) && line->IsTddDetected() == 0 &&
        line->GetTddMode() != kind) {
        // Set before the notifications, so that keys handling them find the line already marked.
        line->SetTddDetected();
        NotifyHandlers(FunctionTypeId::E911TddMode, PhoneEvent::TddState, key, nullptr);
        NotifyHandlers(FunctionTypeId::E911TddBaudotAscii, PhoneEvent::TddState, key, nullptr);
    }
}

void CTddStatusHandlers::OnTddTextWindow(uint32_t id, intptr_t param) {
    const bool keyboard = id == NotifyId::DisplayKeyboard || id == NotifyId::ProcessKeyboardText ||
                          id == NotifyId::CloseKeyboard;
    // A reference, so that a window created below is stored in the member itself.
    std::unique_ptr<CTddTextWindow>& window = keyboard ? m_keyboard : m_keyEntry;
    switch (id) {
        case NotifyId::DisplayKeyboard:
        case NotifyId::DisplayKeyEntry:
            if (window == nullptr) {
                window = keyboard ? m_windows.CreateTouchKeyboard(kKeyboardCaption)
                                  : m_windows.CreateTddMessageDlg();
            }
            if (window != nullptr) {
                // The words are signed: 0x0064FFF6 gives x 100 and y -10, a place above the main
                // screen's origin.
                window->ShowAt(SignedHighWord(param), SignedLowWord(param));
            }
            break;
        case NotifyId::ProcessKeyboardText:
        case NotifyId::ProcessKeyEntryText:
            if (window != nullptr) {
                TakeText(*window);
                // The dialog stays ready for the next message.
                if (!keyboard) {
                    window->Focus();
                }
            }
            break;
        case NotifyId::CloseKeyboard:
        case NotifyId::CloseKeyEntry:
            if (window != nullptr) {
                window->Hide();
            }
            break;
        default:
            break;
    }
}

void CTddStatusHandlers::TakeText(CTddTextWindow& window) {
    const std::string text = window.GetText();
    // Of 100 typed characters 79 are sent; the rest are lost when the window is emptied below.
    const size_t n = std::min(text.size(), kTextBufferSize - 1);
    std::copy_n(text.begin(), n, m_textBuffer.begin());
    m_textBuffer[n] = '\0';
    window.ClearText();
    NotifyHandlers(FunctionTypeId::E911TddDisplay, PhoneEvent::SendMessage, 0, m_textBuffer.data());
}
