#include "platform/CPresetAnswerHost.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/CMessageBox.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

TEST(CPresetAnswerHost, AnswersItsDialogAndPassesTheRestOn) {
    auto inner = MakeScriptedMessageBoxHost();
    inner->SetNextAnswer(IDNO);
    inner->SetNextAnswer(IDCANCEL);
    CMessageBox::Scope scope(std::make_shared<CPresetAnswerHost>(138, IDOK, inner));

    bool ran = false;
    const auto run = [&] {
        ran = true;
        return IDCANCEL;
    };
    // The preset dialog, every time it is asked, without running it.
    EXPECT_EQ(CMessageBox::RunModal(138, "start-up", IDCANCEL, run), IDOK);
    EXPECT_EQ(CMessageBox::RunModal(138, "start-up", IDCANCEL, run), IDOK);
    EXPECT_FALSE(ran);
    // A message box and another dialog reach the inner host.
    EXPECT_EQ(CMessageBox::Show("Cannot read QEL information", "", MessageButtons::YesNo), IDNO);
    EXPECT_EQ(CMessageBox::RunModal(132, "warning", IDOK, run), IDCANCEL);
    ASSERT_EQ(inner->Asked().size(), 2U);
    EXPECT_EQ(inner->Asked()[1].dialogId, 132);
}

}  // namespace
