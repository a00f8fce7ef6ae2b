/*
 * Checks the box shown when the computer interface gives no answer: its look, and the answer Ask
 * hands back. Each question goes through the host that CMessageBox::Scope puts in place, so a
 * running host can click and type in the real dialog while a scripted one answers with no window.
 * Either way the result is IDOK for Demo Mode or IDCANCEL for Exit.
 */
#include "runtime/ui/CCicNotRespondingDlg.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/CMessageBox.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

TEST(CCicNotRespondingDlgTest, OffersOnlyDemoModeAndExitWithItsText) {
    CCicNotRespondingDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("138"));
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_EQ(Control<QLabel>(dialog, "IDC_STATIC").text(),
              QStringLiteral("Computer interface not responding. Press Exit to exit the program or Demo Mode "
                             "to continue. If you run Demo Mode, press Diagnostics to view errors."));
    EXPECT_EQ(Control<QPushButton>(dialog, "1").text(), QStringLiteral("Demo Mode"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "1").isDefault());
    EXPECT_EQ(Control<QPushButton>(dialog, "2").text(), QStringLiteral("Exit"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "1").isVisible());
    EXPECT_TRUE(Control<QPushButton>(dialog, "2").isVisible());
    EXPECT_EQ(Control<QPushButton>(dialog, "1002").text(), QStringLiteral("Diagnostics"));
    // Diagnostics is built with its caption but stays hidden. The check means something only
    // because the dialog is on the screen: a child of a hidden window is not visible either.
    EXPECT_FALSE(Control<QPushButton>(dialog, "1002").isVisible());
    EXPECT_EQ(dialog.size(), QSize(329, 158));
    ExpectNamedControls(dialog);
}

TEST(CCicNotRespondingDlgTest, ReturnsTheOperatorsChoiceThroughTheModalSeam) {
    struct SCase {
        const char* what;
        std::function<void(QWidget&)> drive;
        int expected;
    };
    const SCase cases[] = {
        {"Demo Mode", [](QWidget& d) { QTest::mouseClick(&Control<QPushButton>(d, "1"), Qt::LeftButton); },
         IDOK},
        {"Exit", [](QWidget& d) { QTest::mouseClick(&Control<QPushButton>(d, "2"), Qt::LeftButton); },
         IDCANCEL},
        {"Enter", [](QWidget& d) { QTest::keyClick(&d, Qt::Key_Return); }, IDOK},
        {"Escape", [](QWidget& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL},
    };
    for (const SCase& c : cases) {
        // A new host for each round, so m_asked holds one question and not a running total. Its
        // size is asserted before m_asked[0] is read, which would be out of range on an empty
        // list.
        auto host = std::make_shared<CRunningHost>(c.drive);
        CMessageBox::Scope scope(host);
        EXPECT_EQ(CCicNotRespondingDlg::Ask(), c.expected) << c.what;
        ASSERT_EQ(host->m_asked.size(), 1U);
        EXPECT_EQ(host->m_asked[0].dialogId, 138);
        EXPECT_EQ(host->m_asked[0].defaultAnswer, IDOK);
    }
}

TEST(CCicNotRespondingDlgTest, AnswersByScriptWithoutAWindowAndTakesAnyOtherAnswerAsExit) {
    auto host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope scope(host);
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    // Only IDOK passes as it is: the Diagnostics id and 0 both come back as IDCANCEL, so a caller
    // has two results to handle.
    for (int answer : {int{IDOK}, int{IDCANCEL}, int{CCicNotRespondingDlg::IDC_DIAGNOSTICS}, 0}) {
        host->SetNextAnswer(answer);
        EXPECT_EQ(CCicNotRespondingDlg::Ask(), answer == IDOK ? IDOK : IDCANCEL) << answer;
    }
    // Unattended, the question takes Demo Mode, the dialog's default button.
    CMessageBox::Scope unattended(std::make_shared<CScriptedMessageBoxHost>());
    EXPECT_EQ(CCicNotRespondingDlg::Ask(), IDOK);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

// The main frame may go while the question runs (the program going down): it
// takes the dialog with it, and the dialog is not deleted a second time.
TEST(CCicNotRespondingDlgTest, AParentThatGoesWhileTheQuestionRunsTakesTheDialogWithIt) {
    auto parent = std::make_unique<QWidget>();
    // The reset runs inside Ask, so the dialog goes with its parent while the question is still
    // open, and the result is IDCANCEL. It also leaves the pointer null, so the parent is not
    // deleted again when the test ends.
    auto host = std::make_shared<CRunningHost>([&parent](QWidget&) { parent.reset(); });
    CMessageBox::Scope scope(host);
    EXPECT_EQ(CCicNotRespondingDlg::Ask(parent.get()), IDCANCEL);
    EXPECT_EQ(parent, nullptr);
}

}  // namespace
