/*
 * Checks where the answer comes from when a question goes through CMessageBox: from the host of
 * the innermost living Scope or, with no host, from the default answer plus a log line. The later
 * tests install scripted hosts, queue answers before asking, and compare both the returned values
 * and the questions the host recorded. The current host is shared across threads, so threads
 * started inside a scope draw on the same queue.
 */
#include "platform/CMessageBox.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/CLogCapture.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

// Its -1 matches none of the expected answers, so a dialog run by mistake shows up twice: as this
// failure and in the caller's comparison.
int RunNotExpected() {
    ADD_FAILURE() << "a host that answers by itself ran the dialog";
    return -1;
}

}  // namespace

TEST(CMessageBoxTest, WithoutAHostTheDefaultAnswerIsGivenAndLogged) {
    CLogCapture log;
    // When the caller names no default, the first button of the set is the answer, so YesNo gives
    // IDYES and AbortRetryIgnore gives IDABORT.
    const std::pair<MessageButtons, int> firstButtons[] = {
        {MessageButtons::Ok, IDOK},
        {MessageButtons::OkCancel, IDOK},
        {MessageButtons::YesNo, IDYES},
        {MessageButtons::YesNoCancel, IDYES},
        {MessageButtons::RetryCancel, IDRETRY},
        {MessageButtons::AbortRetryIgnore, IDABORT},
    };
    for (const auto& [buttons, first] : firstButtons) {
        EXPECT_EQ(CMessageBox::Show("Replace existing screen?", "Screen", buttons), first);
    }
    // A default named by the caller wins over the first button, which would be IDOK here.
    EXPECT_EQ(
        CMessageBox::Show("Are you sure?", "", MessageButtons::OkCancel, MessageIcon::Question, IDCANCEL),
        IDCANCEL);
    EXPECT_EQ(CMessageBox::RunModal(138, "Computer interface not responding", IDCANCEL, RunNotExpected),
              IDCANCEL);

    const auto lines = log.Take();
    // Six lines come from the loop, one from the named default and one from RunModal. Asserted
    // because lines[7] is read below; IDCANCEL is 2, hence "answered 2".
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[0].find("\"Screen\": Replace existing screen?"), std::string::npos) << lines[0];
    EXPECT_NE(lines[7].find("Dialog 138"), std::string::npos) << lines[7];
    EXPECT_NE(lines[7].find("answered 2"), std::string::npos) << lines[7];
}

TEST(CMessageBoxTest, ScriptedHostAnswersInOrderAndRecordsTheQuestions) {
    auto host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope scope(host);
    host->SetNextAnswer(IDNO);
    host->SetNextAnswer(IDOK);

    EXPECT_EQ(CMessageBox::Show("Cannot find screen.\nCreate a new screen?", "Open", MessageButtons::YesNo),
              IDNO);
    EXPECT_EQ(CMessageBox::RunModal(138, "", IDOK, RunNotExpected), IDOK);
    EXPECT_EQ(host->PendingAnswers(), 0u);
    // With the answers used up, a question fails the test and is cancelled.
    int unscripted = 0;
    // The macro catches the failure the host raises, so this test still passes. The expected text
    // has the empty caption first, then the question.
    EXPECT_NONFATAL_FAILURE(unscripted = CMessageBox::Show("Set time function failed", "", MessageButtons::Ok,
                                                           MessageIcon::Error),
                            "unscripted question: \"\" \"Set time function failed\"");
    EXPECT_EQ(unscripted, IDCANCEL);

    const auto asked = host->Asked();
    // The unscripted question is recorded as well, so two answers were used but three questions
    // are listed.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "Cannot find screen.\nCreate a new screen?");
    EXPECT_EQ(asked[0].caption, "Open");
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked[0].dialogId, 0);
    EXPECT_EQ(asked[1].dialogId, 138);
    EXPECT_EQ(asked[2].icon, MessageIcon::Error);

    // Unattended, with no reaction given, an unscripted question gets its default.
    auto unattended = std::make_shared<CScriptedMessageBoxHost>();
    CMessageBox::Scope inner(unattended);
    EXPECT_EQ(CMessageBox::Show("Retry?", "", MessageButtons::RetryCancel, MessageIcon::Question, IDCANCEL),
              IDCANCEL);
    EXPECT_EQ(unattended->Asked().size(), 1u);
}

TEST(CMessageBoxTest, ScopesPutBackThePreviousHost) {
    auto outer = MakeScriptedMessageBoxHost();
    auto inner = MakeScriptedMessageBoxHost();
    outer->SetNextAnswer(IDOK);
    inner->SetNextAnswer(IDOK);
    {
        CMessageBox::Scope outerScope(outer);
        {
            CMessageBox::Scope innerScope(inner);
            CMessageBox::Show("inner", "");
        }
        CMessageBox::Show("outer", "");
    }
    // Capturing starts only after both scopes have ended, so the single line counted below can
    // come only from the question asked without a host.
    CLogCapture log;
    CMessageBox::Show("none", "");
    EXPECT_EQ(inner->Asked().size(), 1u);
    ASSERT_EQ(outer->Asked().size(), 1u);
    EXPECT_EQ(outer->Asked()[0].text, "outer");
    EXPECT_EQ(log.Take().size(), 1u);  // back to the null host
}

TEST(CMessageBoxTest, EachQueuedAnswerGoesToExactlyOneQuestionAcrossThreads) {
    auto host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope scope(host);
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    // The answers are 1 to 200, all different, so their sum is 200 * 201 / 2 = 20100. An answer
    // lost or given twice would shift that total, whatever order the threads took them in.
    for (int answer = 1; answer <= kThreads * kEach; ++answer) {
        host->SetNextAnswer(answer);
    }
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                sum += CMessageBox::Show("busy", "");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    constexpr int kCount = kThreads * kEach;
    EXPECT_EQ(sum.load(), kCount * (kCount + 1) / 2);
    EXPECT_EQ(host->Asked().size(), static_cast<size_t>(kCount));
}
