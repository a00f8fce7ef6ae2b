#include "runtime/ui/tdd/CFrameTddTextWindows.h"

#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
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
// still asks the main frame.
TEST(CFrameTddTextWindowsTest, TheKeyEntryWindowIsTheTddMessageDialog) {
    CCommandLog mainFrame;
    CFrameTddTextWindows windows(mainFrame);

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

// The keyboard window is the on-screen keyboard in TDD mode with the
// caption as its prompt, shown where the key says; Send asks the main
// frame, which then takes the typed text and empties it.
TEST(CFrameTddTextWindowsTest, TheKeyboardWindowIsTheTouchKeyboard) {
    CCommandLog mainFrame;
    CFrameTddTextWindows windows(mainFrame);
    std::unique_ptr<CTddTextWindow> window = windows.CreateTouchKeyboard("TDD Message");
    ASSERT_NE(window, nullptr);
    window->ShowAt(120, 30);
    auto* keyboard = ShownWindow<CTouchKeyboardDlg>();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->pos(), QPoint(120, 30));
    EXPECT_EQ(Control<QLabel>(*keyboard, "1067").text(), "TDD Message");

    for (const char* id : {"1039", "1028"}) {
        QTest::mouseClick(&Control<QPushButton>(*keyboard, id), Qt::LeftButton);
    }
    QTest::mouseClick(&Control<QPushButton>(*keyboard, "1"), Qt::LeftButton);
    EXPECT_EQ(mainFrame.m_ids, std::vector<uint32_t>{NotifyId::ProcessKeyboardText});
    EXPECT_EQ(window->GetText(), "hi");
    window->ClearText();
    EXPECT_EQ(window->GetText(), "");
    EXPECT_TRUE(Control<QLineEdit>(*keyboard, "1066").text().isEmpty());
    window->Hide();
    EXPECT_FALSE(keyboard->isVisible());
}

}  // namespace
