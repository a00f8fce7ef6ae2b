/*
 * Checks the notice shown when the position interface does not respond. A recording notification
 * host takes the place of the main frame, and clicks on the three buttons are compared with the
 * command ids that reach it. The notice is modeless and does not close itself: neither a choice
 * nor Enter or Escape takes it down, so its owner hides it and calls ShowNotice again.
 */
#include "runtime/ui/CPositionNotRespondingDlg.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

class CCommandLog : public CNotificationHost {
public:
    // Keeps the ids in the order of arrival and drops the parameter, which these checks do not
    // use.
    void PostNotification(uint32_t id, intptr_t) override { m_ids.push_back(id); }
    std::vector<uint32_t> m_ids;
};

TEST(CPositionNotRespondingDlgTest, EachChoicePostsItsCommandEveryTimeAndTheNoticeStaysUp) {
    CCommandLog mainFrame;
    CPositionNotRespondingDlg dialog(mainFrame);
    dialog.ShowNotice();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("136"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.pos(), QPoint(200, 200));
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_EQ(Control<QLabel>(dialog, "IDC_STATIC").text(),
              QStringLiteral("Position interface not responding. Press Diagnosics for an explanation. Press "
                             "Exit to exit the program or Demo Mode to continue."));
    ExpectNamedControls(dialog);

    struct SCase {
        const char* id;
        const char* text;
        uint32_t command;
    };
    const SCase cases[] = {{"1005", "Demo Mode", NotifyId::ID_ENTER_DEMO_MODE},
                           {"1003", "Diagnostics", NotifyId::IDC_ERROR_BUTTON},
                           {"1004", "Exit", NotifyId::Exit}};
    for (const SCase& c : cases) {
        auto& button = Control<QPushButton>(dialog, c.id);
        EXPECT_EQ(button.text(), QLatin1String(c.text));
        mainFrame.m_ids.clear();
        QTest::mouseClick(&button, Qt::LeftButton);
        // The second click shows that the first neither disabled the button nor closed the notice:
        // two clicks, two commands.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(mainFrame.m_ids, (std::vector<uint32_t>{c.command, c.command})) << c.id;
        EXPECT_TRUE(dialog.isVisible()) << c.id;
    }

    // Enter and Escape choose nothing and leave the notice up.
    mainFrame.m_ids.clear();
    // In a plain QDialog Escape rejects and Return presses the default button, so both keys could
    // hide the notice or post a command.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(mainFrame.m_ids.empty());

    // Shown again after the card answered and failed again: same place and size.
    const QSize size = dialog.size();
    dialog.hide();
    // Moved away on purpose, so that the position below can only come from ShowNotice placing the
    // window anew.
    dialog.move(10, 10);
    dialog.ShowNotice();
    EXPECT_EQ(dialog.pos(), QPoint(200, 200));
    EXPECT_EQ(dialog.size(), size);
}

}  // namespace
