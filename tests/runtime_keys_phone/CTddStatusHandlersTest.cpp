#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/frame/CTddStatusHandlers.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CRecordingTddTextWindows.h"

namespace {

using Calls = std::vector<std::string>;

class CTddStatusHandlersTest : public CPhoneLineTest {
protected:
    static constexpr uint16_t kE1 = 0x0100 | kQti;  // 293
    static constexpr uint16_t kP1 = 0x0100 | kQpl;  // 294
    static constexpr uint8_t kBaudot = 1;
    static constexpr uint8_t kAscii = 2;

    static intptr_t Param(uint16_t key, uint8_t code, uint8_t kind) {
        return static_cast<intptr_t>(static_cast<uint32_t>(kind) << 24 | static_cast<uint32_t>(code) << 16 |
                                     key);
    }
    static intptr_t Point(int x, int y) {
        return static_cast<intptr_t>(
            static_cast<int32_t>(static_cast<uint32_t>(x) << 16 | (static_cast<uint32_t>(y) & 0xFFFF)));
    }
    static std::string Received(uint16_t key) {
        std::string characters;
        std::string message;
        TheCardTable().FindLineByKey(key)->GetTddText(characters, message);
        return characters;
    }

    CRecordingTddTextWindows m_windows;
    CTddStatusHandlers m_handlers{m_windows};
};

// A received character goes to the line's text and to the TDD Display
// keys; on an E911 line talked on here, a character in another mode than
// the line's marks TDD detected once and the TDD Toggle and Baudot Toggle
// keys follow.
TEST_F(CTddStatusHandlersTest, AReceivedCharacterReachesTheLineAndTheKeys) {
    struct Case {
        const char* name;
        uint16_t key;
        uint16_t owner;  // 0: the line stays idle
        bool detectedBefore;
        uint8_t code;
        uint8_t kind;
        Calls notified;
        bool detectedAfter;
        std::string received;
    };
    const std::vector<Case> cases = {
        {"ASCII on a Baudot line here",
         kE1,
         kOwnAddress,
         false,
         'h',
         kAscii,
         {"H141:22,104", "H144:26,293", "H145:26,293"},
         true,
         "h"},
        {"Baudot on a Baudot line here", kE1, kOwnAddress, false, 3, kBaudot, {"H141:22,65"}, false, "A"},
        {"TDD detected already", kE1, kOwnAddress, true, 'h', kAscii, {"H141:22,104"}, true, "h"},
        {"line on line at another position", kE1, 0x0035, false, 'h', kAscii, {"H141:22,104"}, false, "h"},
        {"idle line", kE1, 0, false, 'h', kAscii, {"H141:22,104"}, false, "h"},
        {"not an E911 line", kP1, kOwnAddress, false, 'h', kAscii, {"H141:22,104"}, false, "h"},
        {"a shift code decodes to nothing", kE1, kOwnAddress, false, 27, kBaudot, {}, false, ""},
        {"no line of that key", 0x0300 | kTrc, kOwnAddress, false, 'h', kAscii, {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPhoneLine* line = TheCardTable().FindLineByKey(c.key);
        if (line != nullptr) {
            line->SetLineState(0);  // back to idle: Baudot, no TDD, no text
            if (c.owner != 0) {
                PutOnLine(line, c.owner);
            }
            if (c.detectedBefore) {
                line->SetTddDetected();
            }
        }
        TakeNotifications();
        const std::string before = line != nullptr ? Received(c.key) : std::string();

        m_handlers.OnTddCharReceived(Param(c.key, c.code, c.kind));

        EXPECT_EQ(TakeNotifications(), c.notified);
        if (line != nullptr) {
            EXPECT_EQ(line->IsTddDetected() != 0, c.detectedAfter);
            EXPECT_EQ(line->GetTddMode(), CPhoneLine::kTddBaudot);  // the mode stays
            EXPECT_EQ(Received(c.key), before + c.received);
        }
    }
}

// The on-screen keyboard is built once, in TDD mode with its caption, and
// shown where the key says; its text (at most 79 characters) goes to the
// TDD Display keys through the text buffer and the keyboard is emptied.
TEST_F(CTddStatusHandlersTest, KeyboardTextGoesToTheDisplayKeys) {
    // Nothing exists yet: taking the text or closing does nothing.
    m_handlers.OnTddTextWindow(NotifyId::ProcessKeyboardText, 0);
    m_handlers.OnTddTextWindow(NotifyId::CloseKeyboard, 0);
    EXPECT_TRUE(m_windows.Calls().empty());
    EXPECT_TRUE(TakeNotifications().empty());

    m_handlers.OnTddTextWindow(NotifyId::DisplayKeyboard, Point(100, -20));
    m_handlers.OnTddTextWindow(NotifyId::DisplayKeyboard, Point(-5, 300));
    EXPECT_EQ(m_windows.Calls(),
              (Calls{"create:keyboard:TDD Message", "keyboard:show:100,-20", "keyboard:show:-5,300"}));
    m_windows.Clear();

    m_windows.KeyboardText() = std::string(79, 'x') + "TRUNCATED";
    m_handlers.OnTddTextWindow(NotifyId::ProcessKeyboardText, 0);
    EXPECT_EQ(std::string(m_handlers.GetTextBuffer()), std::string(79, 'x'));
    EXPECT_TRUE(m_windows.KeyboardText().empty());
    EXPECT_EQ(TakeNotifications(), (Calls{"H141:24,0+src"}));

    m_windows.KeyboardText() = "GA";
    m_handlers.OnTddTextWindow(NotifyId::ProcessKeyboardText, 0);
    EXPECT_STREQ(m_handlers.GetTextBuffer(), "GA");

    m_handlers.OnTddTextWindow(NotifyId::CloseKeyboard, 0);
    EXPECT_EQ(m_windows.Calls(), (Calls{"keyboard:clear", "keyboard:clear", "keyboard:hide"}));
    // The entry dialog was never asked for.
    m_handlers.OnTddTextWindow(NotifyId::ProcessKeyEntryText, 0);
    EXPECT_EQ(m_handlers.GetKeyEntry(), nullptr);
}

// The key entry dialog: built once and shown at the key's place; its text
// goes the same way, the dialog is emptied and keeps the focus.
TEST_F(CTddStatusHandlersTest, KeyEntryTextGoesToTheDisplayKeys) {
    m_handlers.OnTddTextWindow(NotifyId::DisplayKeyEntry, Point(10, 20));
    m_windows.EntryText() = "HELLO GA";
    m_handlers.OnTddTextWindow(NotifyId::ProcessKeyEntryText, 0);
    m_handlers.OnTddTextWindow(NotifyId::DisplayKeyEntry, Point(30, 40));
    m_handlers.OnTddTextWindow(NotifyId::CloseKeyEntry, 0);

    EXPECT_EQ(m_windows.Calls(), (Calls{"create:entry", "entry:show:10,20", "entry:clear", "entry:focus",
                                        "entry:show:30,40", "entry:hide"}));
    EXPECT_STREQ(m_handlers.GetTextBuffer(), "HELLO GA");
    EXPECT_EQ(TakeNotifications(), (Calls{"H141:24,0+src"}));
    EXPECT_EQ(m_handlers.GetKeyboard(), nullptr);
}

// A program without the windows: each show asks again and nothing else
// happens.
TEST_F(CTddStatusHandlersTest, MissingWindowsDoNothing) {
    m_windows.Refuse();
    for (const uint32_t id :
         {NotifyId::DisplayKeyboard, NotifyId::ProcessKeyboardText, NotifyId::CloseKeyboard,
          NotifyId::DisplayKeyEntry, NotifyId::ProcessKeyEntryText, NotifyId::CloseKeyEntry,
          NotifyId::DisplayKeyboard}) {
        m_handlers.OnTddTextWindow(id, Point(1, 2));
    }
    EXPECT_EQ(m_windows.Calls(),
              (Calls{"create:keyboard:TDD Message", "create:entry", "create:keyboard:TDD Message"}));
    EXPECT_TRUE(TakeNotifications().empty());
    EXPECT_STREQ(m_handlers.GetTextBuffer(), "");
}

}  // namespace
