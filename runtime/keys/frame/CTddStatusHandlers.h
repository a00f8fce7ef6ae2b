#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CTddTextWindow;
class CTddTextWindows;

// The main frame's handlers of the TDD notifications: a character the QTI
// card received on a line ("E911 TDD Char Received") and the two windows
// in which the operator types a TDD message ("Display Keyboard", "Process
// Keyboard Text", "Close Keyboard" and the same three for the key entry
// dialog). A typed message goes to the TDD Display keys through one text
// buffer of 80 bytes (at most 79 characters and the terminating zero),
// which stays valid until the next message. Main thread only.
class CTddStatusHandlers {
public:
    static constexpr size_t kTextBufferSize = 80;
    static constexpr const char* kKeyboardCaption = "TDD Message";

    explicit CTddStatusHandlers(CTddTextWindows& windows);
    ~CTddStatusHandlers();
    CTddStatusHandlers(const CTddStatusHandlers&) = delete;
    CTddStatusHandlers& operator=(const CTddStatusHandlers&) = delete;

    // 32913: line key in the low word, the character code in byte 2 and its
    // kind (also the TDD mode it came in) in byte 3.
    void OnTddCharReceived(intptr_t param);
    // 32914 to 32919; the show ids carry x in the high word and y in the
    // low word. Other ids do nothing.
    void OnTddTextWindow(uint32_t id, intptr_t param);

    // The last message taken from a window.
    const char* GetTextBuffer() const { return m_textBuffer.data(); }
    // The windows, once created; null before.
    CTddTextWindow* GetKeyboard() const { return m_keyboard.get(); }
    CTddTextWindow* GetKeyEntry() const { return m_keyEntry.get(); }

private:
    // Moves the window's text into the buffer, empties the window and has
    // the TDD Display keys send the message.
    void TakeText(CTddTextWindow& window);

    CTddTextWindows& m_windows;
    std::unique_ptr<CTddTextWindow> m_keyboard;
    std::unique_ptr<CTddTextWindow> m_keyEntry;
    std::array<char, kTextBufferSize> m_textBuffer{};
};
