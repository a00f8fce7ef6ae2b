#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CRecordingServices.h"

namespace {

class OperatorMessagesTest : public CKeyHandlerTest {
protected:
    CRecordingServices m_posted;
};

}  // namespace

TEST_F(OperatorMessagesTest, TextGoesToTheMessagePaneAndSoundsUnlessSilent) {
    struct Case {
        int code;
        const char* text;
        bool sounds;
    };
    const std::vector<Case> cases = {
        {0, "", false},
        {601, "Input acknowledged at this position", false},
        {602, "Input acknowledged at another position", false},
        {5, "", true},      // no text: the pane is emptied, and it sounds
        {99999, "", true},  // likewise
        {-1, "", true},
        {1, "Can not perform this operation because this position is not active!", true},
        {572, "Aleady dialing a number!", true},
        {1660, "Barge In is disabled for this phone line", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The three records add up over calls, so they are emptied to leave just this code's
        // effects to compare.
        m_frame.m_messageTexts.clear();
        m_posted.Clear();
        m_messages.m_codes.clear();
        ShowOperatorMessage(c.code);
        EXPECT_EQ(m_frame.m_messageTexts, (std::vector<std::string>{c.text}));
        // The sound is seen as one posted message. A code without text still sounds, while code 0
        // empties the pane silently.
        EXPECT_EQ(m_posted.Calls(),
                  c.sounds ? std::vector<std::string>{"P32874:0"} : std::vector<std::string>{});
        EXPECT_EQ(m_messages.m_codes, (std::vector<int>{c.code}));
    }
}

TEST(OperatorMessageTextTest, SharedAndNeighbouringTexts) {
    EXPECT_EQ(OperatorMessageText(6), OperatorMessageText(41));
    EXPECT_EQ(OperatorMessageText(1126), OperatorMessageText(1128));
    EXPECT_EQ(OperatorMessageText(1126), "Release this phone line first");
    EXPECT_EQ(
        OperatorMessageText(20),
        "The transmit is blocked because one or more of the Selected channels is Local Busied with another "
        "Selected channel!");
    EXPECT_EQ(OperatorMessageText(1613), "Still sending TDD message, please wait...");
    // Codes between the table's entries have no text.
    for (int code : {5, 9, 43, 1127 - 1000, 1623, 1661}) {
        EXPECT_TRUE(OperatorMessageText(code).empty()) << code;
    }
    // Pins the size of the table: adding or dropping a text within 0 to 2000 changes the count,
    // and the expected number has to change with it.
    int known = 0;
    for (int code = 0; code <= 2000; ++code) {
        known += OperatorMessageText(code).empty() ? 0 : 1;
    }
    EXPECT_EQ(known, 137);
}

class CaptionStatusPaneTest : public CKeyHandlerTest {
protected:
    // Resetting on both sides keeps a status left by another test out of this one, and the
    // reverse.
    CaptionStatusPaneTest() { CaptionStatusStack().Reset(); }
    ~CaptionStatusPaneTest() override { CaptionStatusStack().Reset(); }
    // A fixed time string makes the countdown text predictable.
    static std::string Pane() { return CaptionStatusStack().FormatTopText("0:02"); }
};

TEST_F(CaptionStatusPaneTest, FccOutranksTheValidateCountdown) {
    CCaptionStatusStack& stack = CaptionStatusStack();
    stack.SetFccText("Fire Main 155.2400");  // 15 characters kept
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionFcc, 0, 1);
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"P32837:0"}));
    EXPECT_EQ(Pane(), "FCC: Fire Main 155.2");
    int held = 0;
    // A nonzero third argument switches Validate on; the 0 passed further down switches it off.
    // FCC stays on top although Validate was set later, so rank decides and not order.
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionValidate, 2, reinterpret_cast<intptr_t>(&held));
    EXPECT_EQ(Pane(), "FCC: Fire Main 155.2");
    // FCC goes off: the countdown shows, and the bar draws it itself.
    m_frame.m_calls.clear();
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionFcc, 0, 0);
    EXPECT_TRUE(m_frame.m_calls.empty());
    EXPECT_EQ(Pane(), "Validate 0:02");
    // With a countdown on top, a null time must leave the caller's buffer as it was.
    std::array<char, CCaptionStatusStack::kTextSize> untouched{"kept"};
    stack.FormatTopText(untouched.data(), nullptr);
    EXPECT_STREQ(untouched.data(), "kept");
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionValidate, 1, 0);
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"P32837:1", "P32837:0"}));
    // One entry remains with nothing switched on: the stack's bottom entry, which shows as empty
    // text.
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(Pane(), "");
}

TEST_F(CaptionStatusPaneTest, CustomTextFollowsTheHighWord) {
    CCaptionStatusStack& stack = CaptionStatusStack();
    stack.SetCustomText("Console 3 talking");
    // 0x10023 has high word 1, which switches the text on. The 5 below has high word 0, which
    // switches it off whatever the low word holds.
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionCustomText, 0, 0x10023);
    EXPECT_EQ(stack.GetTopCode(), CCaptionStatusStack::kCodeCustomText);
    EXPECT_EQ(Pane(), "Console 3 talking");
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionCustomText, 0, 5);
    EXPECT_EQ(stack.GetTopCode(), CCaptionStatusStack::kCodeNone);
    // Each change showed the top text in the pane (count 0); no countdown started.
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"P32837:0", "P32837:0"}));
}

TEST_F(CaptionStatusPaneTest, AnotherFunctionNamesItsCodeWithoutACountdown) {
    CCaptionStatusStack& stack = CaptionStatusStack();
    // The third argument is itself the code to show. The 5 in the second does not reach the frame,
    // which still gets a count of 0.
    stack.SetFunctionStatus(7, 5, CCaptionStatusStack::kCodeLowVolume);
    EXPECT_EQ(Pane(), "Low Volume");
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"P32837:0"}));
    // Removing a function that is not on leaves the stack as it was.
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionFcc, 0, 0);
    EXPECT_EQ(stack.GetTopCode(), CCaptionStatusStack::kCodeLowVolume);
    EXPECT_EQ(stack.GetCount(), 2);
}
