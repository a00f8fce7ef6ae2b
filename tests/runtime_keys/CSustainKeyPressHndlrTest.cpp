#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"
#include "runtime/keys/core/CSustainTimerTarget.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"

namespace {

// Notes which press it got.
class CNotingSustainHndlr : public CSustainKeyPressHndlr {
public:
    int OnShortPress(CKeyView*, int, CCanvas*, int) override {
        m_presses.emplace_back("short");
        return 1;
    }
    void OnLongPress() override { m_presses.emplace_back("long"); }
    std::vector<std::string> m_presses;
};

class SustainKeyTest : public CKeyHandlerTest {
protected:
    ~SustainKeyTest() override {
        // Leave the stack as at start for the next test.
        CaptionStatusStack().Remove(CCaptionStatusStack::kCodeValidate);
    }

    // What the status bar does when its countdown runs out: it calls the
    // handler held in the variable whose address it was given, if any.
    void CountdownRunsOut() const {
        ASSERT_NE(m_frame.m_countdownValue, 0);
        if (CSustainTimerTarget* held =
                *reinterpret_cast<CSustainTimerTarget* const*>(m_frame.m_countdownValue)) {
            held->OnSustainTimer(0);
        }
    }
};

}  // namespace

TEST_F(SustainKeyTest, ReleaseBeforeTheCountdownIsAShortPress) {
    CNotingSustainHndlr key;
    key.OnKey(nullptr, 1, nullptr, 1);
    EXPECT_EQ(CurrentSustainKey(), &key);
    EXPECT_EQ(key.GetOnFlag(), 1);
    EXPECT_EQ(CaptionStatusStack().GetTopCode(), CCaptionStatusStack::kCodeValidate);
    key.OnKey(nullptr, 0, nullptr, 1);
    EXPECT_EQ(key.m_presses, (std::vector<std::string>{"short"}));
    EXPECT_EQ(CurrentSustainKey(), nullptr);
    EXPECT_FALSE(CaptionStatusStack().Contains(CCaptionStatusStack::kCodeValidate));
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"W1", "P32775:2", "P32837:1", "P32837:0", "W0"}));
}

TEST_F(SustainKeyTest, HoldUntilTheCountdownEndsIsALongPressAndTheReleaseDoesNothing) {
    CNotingSustainHndlr key;
    key.OnKey(nullptr, 1, nullptr, 1);
    CountdownRunsOut();
    EXPECT_EQ(key.m_presses, (std::vector<std::string>{"long"}));
    EXPECT_EQ(CurrentSustainKey(), nullptr);
    key.OnKey(nullptr, 0, nullptr, 1);
    EXPECT_EQ(key.m_presses, (std::vector<std::string>{"long"}));
    EXPECT_EQ(m_frame.m_calls,
              (std::vector<std::string>{"W1", "P32775:2", "P32837:1", "P32837:0", "W0", "W0"}));
}

TEST_F(SustainKeyTest, MacroLatchingPressStartsNoHold) {
    CNotingSustainHndlr key;
    key.OnKey(nullptr, -1, nullptr, 1);
    EXPECT_EQ(key.GetOnFlag(), 1);
    EXPECT_EQ(CurrentSustainKey(), nullptr);
    EXPECT_TRUE(m_frame.m_calls.empty());
}

TEST_F(SustainKeyTest, DestroyingTheHeldKeyEndsTheHold) {
    auto key = std::make_unique<CNotingSustainHndlr>();
    key->OnKey(nullptr, 1, nullptr, 1);
    key.reset();
    EXPECT_EQ(CurrentSustainKey(), nullptr);
    EXPECT_FALSE(CaptionStatusStack().Contains(CCaptionStatusStack::kCodeValidate));
    // The countdown ends, then the pane shows what the stack holds now.
    ASSERT_GE(m_frame.m_calls.size(), 2U);
    EXPECT_EQ(m_frame.m_calls[m_frame.m_calls.size() - 2], "P32837:1");
    EXPECT_EQ(m_frame.m_calls.back(), "P32837:0");
    // A countdown that still ran would find nobody to call.
    CountdownRunsOut();
}

TEST(CaptionStatusStackTest, KeepsCodesInOrderOnce) {
    CCaptionStatusStack stack;
    stack.Push(192);
    stack.Push(190);
    stack.Push(190);
    stack.Push(189);
    stack.Push(195);  // beyond every code held: not inserted
    EXPECT_EQ(stack.GetCount(), 4);
    EXPECT_EQ(stack.GetTopCode(), 189);
    stack.Remove(189);
    stack.Remove(193);  // not held: nothing
    EXPECT_EQ(stack.GetCount(), 3);
    EXPECT_EQ(stack.GetTopCode(), 190);
    for (int code = 189; code <= 193; ++code) {
        stack.Push(code);
    }
    EXPECT_EQ(stack.GetCount(), CCaptionStatusStack::kMaxCodes);
    stack.Push(189);
    EXPECT_EQ(stack.GetCount(), CCaptionStatusStack::kMaxCodes);
}
