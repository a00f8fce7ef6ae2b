#include "runtime/ui/tdd/CFrameTddTextWindows.h"

#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/ui/tdd/CTddMessageDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

class CCommandLog : public CNotificationHost {
public:
    void PostNotification(uint32_t id, intptr_t) override { m_ids.push_back(id); }
    std::vector<uint32_t> m_ids;
};

CTddMessageDlg* OpenMessageDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<CTddMessageDlg*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The key entry window is the TDD message dialog, shown where the key says;
// its typed text is taken and emptied through the window, and its Send
// still asks the main frame. The program has no on-screen keyboard.
TEST(CFrameTddTextWindowsTest, TheKeyEntryWindowIsTheTddMessageDialog) {
    CCommandLog mainFrame;
    CFrameTddTextWindows windows(mainFrame);
    EXPECT_EQ(windows.CreateTouchKeyboard("TDD Message"), nullptr);

    std::unique_ptr<CTddTextWindow> window = windows.CreateTddMessageDlg();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(OpenMessageDialog(), nullptr);
    window->ShowAt(40, 60);
    CTddMessageDlg* dialog = OpenMessageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pos(), QPoint(40, 60));

    auto& edit = Control<QLineEdit>(*dialog, "1129");
    edit.setText(QStringLiteral("HELLO GA"));
    EXPECT_EQ(window->GetText(), "HELLO GA");
    window->ClearText();
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(window->GetText(), "");

    QTest::mouseClick(&Control<QPushButton>(*dialog, "1127"), Qt::LeftButton);
    EXPECT_EQ(mainFrame.m_ids, std::vector<uint32_t>{NotifyId::ProcessKeyEntryText});

    window->Hide();
    EXPECT_FALSE(dialog->isVisible());
    window.reset();
    EXPECT_EQ(OpenMessageDialog(), nullptr);
}

}  // namespace
