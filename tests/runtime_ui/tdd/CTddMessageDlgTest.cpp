/*
 * Drives the TDD message dialog with real clicks and key strokes and checks what it posts to its
 * host. The edit's text and the message text are separate: Send or UpdateData(true) copies the
 * edit into the message, and SetMessageText writes back to the edit. Closing is only a request to
 * the host.
 */
#include "runtime/ui/tdd/CTddMessageDlg.h"

#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

// Stands in for the main frame and keeps the posted ids in order, repeats included; the second
// argument is dropped.
class CTddCommandLog : public CNotificationHost {
public:
    void PostNotification(uint32_t id, intptr_t) override { m_ids.push_back(id); }
    std::vector<uint32_t> m_ids;
};

class CTddMessageDlgTest : public testing::Test {
protected:
    void SetUp() override {
        m_dialog.Create();
        m_dialog.show();
        // Focus and key strokes need a window that is really on screen; a failure here ends the
        // test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }
    QLineEdit& Edit() { return Control<QLineEdit>(m_dialog, "1129"); }
    void Click(const char* id) { QTest::mouseClick(&Control<QPushButton>(m_dialog, id), Qt::LeftButton); }

    // Declared before the dialog, which is built with it and posts to it, so it also outlives the
    // dialog.
    CTddCommandLog m_mainFrame;
    CTddMessageDlg m_dialog{m_mainFrame};
};

TEST_F(CTddMessageDlgTest, IsAModelessTopLevelDialogNamedByItsIds) {
    EXPECT_EQ(m_dialog.objectName(), QStringLiteral("179"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("TDD Message"));
    EXPECT_FALSE(m_dialog.isModal());
    EXPECT_EQ(m_dialog.parentWidget(), nullptr);
    const char* const texts[][2] = {{"1127", "Send"}, {"1016", "Clear"}, {"1005", "Close"}};
    for (const auto& [id, text] : texts) {
        EXPECT_EQ(Control<QPushButton>(m_dialog, id).text(), QLatin1String(text)) << id;
    }
    EXPECT_TRUE(Control<QPushButton>(m_dialog, "1127").isDefault());
    ExpectNamedControls(m_dialog);
    EXPECT_TRUE(Edit().hasFocus());
}

TEST_F(CTddMessageDlgTest, SendTakesTheEditsTextAndPostsItEvenWhenEmpty) {
    Click("1127");
    EXPECT_EQ(m_mainFrame.m_ids, std::vector<uint32_t>{NotifyId::ProcessKeyEntryText});
    EXPECT_EQ(m_dialog.GetMessageText(), "");

    QTest::keyClicks(&Edit(), QStringLiteral("Help is on the way"));
    EXPECT_EQ(m_dialog.GetMessageText(), "");  // not taken before Send
    QTest::keyClick(&Edit(), Qt::Key_Return);  // the default button
    // The first 32919 comes from the click on the empty edit, the second from Return.
    EXPECT_EQ(m_mainFrame.m_ids, (std::vector<uint32_t>{32919, 32919}));
    EXPECT_EQ(m_dialog.GetMessageText(), "Help is on the way");
    EXPECT_TRUE(m_dialog.isVisible());

    // The main frame empties the text once it took it.
    m_dialog.SetMessageText("");
    EXPECT_TRUE(Edit().text().isEmpty());
}

TEST_F(CTddMessageDlgTest, ClearEmptiesTheMessageAndCloseOnlyAsksTheMainFrame) {
    QTest::keyClicks(&Edit(), QStringLiteral("abc"));
    // Fills the message text with "abc" first; otherwise it would already be empty and the check
    // after Clear would prove nothing.
    m_dialog.UpdateData(true);
    Click("1016");
    EXPECT_TRUE(Edit().text().isEmpty());
    EXPECT_EQ(m_dialog.GetMessageText(), "");
    EXPECT_TRUE(Edit().hasFocus());
    EXPECT_TRUE(m_mainFrame.m_ids.empty());

    // The Close button, Escape and a window close each post the same id, and the dialog stays
    // visible after all three.
    Click("1005");
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    m_dialog.close();
    EXPECT_EQ(m_mainFrame.m_ids, (std::vector<uint32_t>{32918, 32918, 32918}));
    EXPECT_TRUE(m_dialog.isVisible());
}

}  // namespace
