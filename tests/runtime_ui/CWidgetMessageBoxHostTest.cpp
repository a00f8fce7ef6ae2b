/*
 * Drives real Qt message boxes through CMessageBox and compares the answers, the displayed texts
 * and the behaviour when the parent window goes away. A CMessageBox::Scope puts a
 * CWidgetMessageBoxHost in place for the length of a test step. Show blocks until the box is
 * answered, so the action on the box is queued on a zero timer first and runs inside the box's own
 * event loop.
 */
#include "runtime/ui/CWidgetMessageBoxHost.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/CMessageBox.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

// Answers the message box the host shows with the given action.
int AskAndDrive(MessageButtons buttons, int defaultAnswer, const std::function<void(QWidget&)>& drive) {
    CMessageBox::Scope scope(std::make_shared<CWidgetMessageBoxHost>());
    // Has to be queued before Show, since no line after Show runs until the box is gone. The
    // reference capture holds because this frame stays alive while Show blocks.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            ADD_FAILURE() << "no message box shown";
            return;
        }
        drive(*box);
    });
    // "Caf\xe9" is stored text: it shows as "Café".
    return CMessageBox::Show("Caf\xe9", "Title", buttons, MessageIcon::Warning, defaultAnswer);
}

TEST(CWidgetMessageBoxHostTest, ReturnsTheAnswerOfTheButtonChosen) {
    // A button's object name is its answer in decimal: "1" gives IDOK, "7" IDNO and "5" IDIGNORE.
    auto click = [](const char* id) {
        return [id](QWidget& box) { QTest::mouseClick(&Control<QPushButton>(box, id), Qt::LeftButton); };
    };
    auto key = [](Qt::Key k) { return [k](QWidget& box) { QTest::keyClick(&box, k); }; };
    struct SCase {
        MessageButtons buttons;
        int defaultAnswer;
        std::function<void(QWidget&)> drive;
        int expected;
    };
    // Return takes the default button: IDNO where that is asked for, and IDRETRY for RetryCancel
    // when the default is 0.
    const SCase cases[] = {
        {MessageButtons::Ok, 0, click("1"), IDOK},
        {MessageButtons::YesNo, 0, click("7"), IDNO},
        {MessageButtons::YesNoCancel, 0, key(Qt::Key_Escape), IDCANCEL},
        {MessageButtons::YesNoCancel, IDNO, key(Qt::Key_Return), IDNO},
        {MessageButtons::RetryCancel, 0, key(Qt::Key_Return), IDRETRY},
        {MessageButtons::AbortRetryIgnore, 0, click("5"), IDIGNORE},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(AskAndDrive(c.buttons, c.defaultAnswer, c.drive), c.expected)
            << static_cast<int>(c.buttons) << " default " << c.defaultAnswer;
    }
}

TEST(CWidgetMessageBoxHostTest, ShowsTheStoredTextsAndRunsModalDialogsAsBuilt) {
    AskAndDrive(MessageButtons::Ok, 0, [](QWidget& widget) {
        auto& box = dynamic_cast<QMessageBox&>(widget);
        // The stored byte 0xE9 must arrive as U+00E9. Alone it is not valid UTF-8, so decoding the
        // text as UTF-8 would lose the letter.
        EXPECT_EQ(box.text(), QStringLiteral("Caf\u00e9"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Title"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        // Without this the box would stay open and Show would not return.
        box.close();
    });

    CMessageBox::Scope scope(std::make_shared<CWidgetMessageBoxHost>());
    // The result of the function passed in comes back unchanged: 1002, not the IDOK given beside
    // it.
    EXPECT_EQ(CMessageBox::RunModal(138, "", IDOK, [] { return 1002; }), 1002);
}

// The window a box belongs to may close while the box runs (a notification
// changing screens): it takes the box with it, the box is not deleted a
// second time, and the question takes its most careful answer.
TEST(CWidgetMessageBoxHostTest, AWindowThatClosesWhileTheBoxRunsTakesTheBoxWithIt) {
    auto window = std::make_unique<QWidget>();
    window->show();
    window->activateWindow();
    // The box takes the active window as its parent, so the window must be active before Show is
    // called.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    CMessageBox::Scope scope(std::make_shared<CWidgetMessageBoxHost>());
    QTimer::singleShot(0, [&window] {
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget()->parentWidget(), window.get());
        // Deletes the box too, as a child of the window, while Show is still running. The capture
        // is by reference, so the test's own pointer becomes null.
        window.reset();
    });
    EXPECT_EQ(CMessageBox::Show("Text", "Title", MessageButtons::YesNo, MessageIcon::Question, IDYES),
              CMessageBox::CarefulAnswer(MessageButtons::YesNo));
    EXPECT_EQ(window, nullptr);
}

}  // namespace
