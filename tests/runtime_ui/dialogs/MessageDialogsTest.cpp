/*
 * Drives the help text, message entry and call notes dialogs through their real controls. The
 * first two go through a static Run: a lambda is given to a CRunningHost installed for message
 * boxes, and Run blocks until the lambda has pressed a closing button. The call notes test instead
 * presses the key through its handler, finds the shown window, works on it directly and checks
 * what reaches the fake server.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "model/cards/CQtiInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/e911/CCallNotesEntryHndlr.h"
#include "runtime/ui/dialogs/CCallNotesDlg.h"
#include "runtime/ui/dialogs/CMessageEntryDlg.h"
#include "runtime/ui/dialogs/CMessageTextDlg.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CFakeE911KeyHost.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// Returns what run gives while drive handles each dialog opened meanwhile. The host is a local,
// hence the deleter that does nothing and the scope declared after it; asked, when given, receives
// a copy of the requests before the host ends.
template <class F>
int RunMessageDialog(const std::function<void(QWidget&)>& drive, F run,
                     std::vector<CMessageRequest>* asked = nullptr) {
    CRunningHost host(drive);
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    const int result = run();
    if (asked != nullptr) {
        *asked = host.m_asked;
    }
    return result;
}

void ClickMessage(QWidget& dialog, const char* id) {
    QTest::mouseClick(&Control<QPushButton>(dialog, id), Qt::LeftButton);
}

TEST(CMessageTextDlgTest, ShowsTheLabelOverTheReadOnlyText) {
    CMessageTextDlg dialog("Channel Select", "Selects the channel.\nHold to monitor.", nullptr);
    EXPECT_EQ(Control<QLabel>(dialog, "1003").text(), "Channel Select");
    auto& text = Control<QPlainTextEdit>(dialog, "1002");
    EXPECT_EQ(text.toPlainText(), "Selects the channel.\nHold to monitor.");
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_EQ(RunMessageDialog([](QWidget& shown) { ClickMessage(shown, "1"); },
                               [] { return CMessageTextDlg::Run("Help", "text", nullptr); }),
              IDOK);
}

// The keyboard starts empty even when the dialog holds a text; its OK
// replaces the message, its Cancel keeps it; OK reads the field.
TEST(CMessageEntryDlgTest, TheKeyboardStartsEmptyAndOnlyItsOkReplacesTheMessage) {
    std::string message = "stale";
    std::vector<CMessageRequest> asked;
    const int result = RunMessageDialog(
        [](QWidget& dialog) {
            // The lambda is called for the entry dialog and again for the keyboard opened from
            // inside it, so the object name 152 decides which part runs.
            if (dialog.objectName() == "152") {
                auto& keyboard = static_cast<CTouchKeyboardDlg&>(dialog);
                EXPECT_EQ(keyboard.GetText(), "");
                EXPECT_EQ(keyboard.GetPrompt(), "Enter a message");
                // The parent's text tells the two keyboard visits apart: it is "typed" on the
                // first, which ends with OK, and "kept" on the second, which ends with Cancel.
                const bool first =
                    keyboard.parentWidget()->findChild<QPlainTextEdit*>("1131")->toPlainText() == "typed";
                keyboard.OnKey(1043);  // ";"
                ClickMessage(dialog, first ? "1" : "2");
                return;
            }
            auto& edit = Control<QPlainTextEdit>(dialog, "1131");
            edit.setPlainText(QStringLiteral("typed"));
            // This click returns only after the nested keyboard has closed, so the next line
            // already sees its effect.
            ClickMessage(dialog, "1005");
            EXPECT_EQ(edit.toPlainText(), ";");
            edit.setPlainText(QStringLiteral("kept"));
            ClickMessage(dialog, "1005");
            EXPECT_EQ(edit.toPlainText(), "kept");
            ClickMessage(dialog, "1");
        },
        [&message] { return CMessageEntryDlg::Run(message, nullptr); }, &asked);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(message, "kept");
    // One request for the entry dialog and one for each of the two keyboard visits.
    ASSERT_EQ(asked.size(), 3U);
    EXPECT_EQ(asked[0].dialogId, 181);

    message = "stale";
    EXPECT_EQ(RunMessageDialog([](QWidget& dialog) { ClickMessage(dialog, "2"); },
                               [&message] { return CMessageEntryDlg::Run(message, nullptr); }),
              IDCANCEL);
    // The old text is gone even after Cancel: Run does not hand "stale" back.
    EXPECT_EQ(message, "");
}

// Gives the handler the real call notes window; everything else stays with the fake host.
class CCallNotesHost : public CFakeE911KeyHost {
public:
    std::unique_ptr<CCallNotesWindow> CreateCallNotesDialog(CCallNotesEntryHndlr& owner) override {
        return MakeCallNotesWindow(owner);
    }
};

// The Call Notes Entry key opens 185 for the call answered here; the notes
// stop at 2048 characters, OK sends them to the server and hides the
// window, Cancel only hides it, and a second call starts with no notes.
TEST(CCallNotesDlgTest, TheKeyOpensTheNotesWhichStopAt2048AndGoToTheServer) {
    CPositionRuntimeGuard runtime;
    AddCardDefinition<CQtiInfo>("QTI", 2, 5)->GetLineInfo(2)->m_strName = "E1";
    TheCardTable().BuildCardTable(&TheCardTable());
    const CPhoneLine* line = TheCardTable().FindLineByName("E1");
    ASSERT_NE(line, nullptr);
    CCallNotesHost host;
    CCallNotesEntryHndlr key;
    key.InitHandler();
    // Tells the handler that a call was answered on E1; the window opened by the key then shows
    // that line and its state time.
    key.OnNotify(CCallNotesEntryHndlr::kFunctionType, CCallNotesEntryHndlr::kEventLineAnswered,
                 line->GetLineAddress(), nullptr);
    int event = 1;
    ASSERT_EQ(key.CanPress(event), 1);
    key.OnKey(nullptr, 1, nullptr, 0);
    auto* dialog = ShownWindow<CCallNotesDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "185");
    EXPECT_EQ(dialog->windowTitle(), "Enter Call Notes");
    EXPECT_EQ(Control<QLabel>(*dialog, "1136").text(), "E1");
    EXPECT_EQ(Control<QLabel>(*dialog, "1137").text().toStdString(),
              line->GetStateTime().Format("%m/%d/%Y %H:%M:%S"));

    auto& notes = Control<QPlainTextEdit>(*dialog, "1135");
    notes.setPlainText(QString(2047, QLatin1Char('n')));
    notes.moveCursor(QTextCursor::End);
    // There is room for one character after 2047, so x goes in and y and z are refused.
    QTest::keyClicks(&notes, QStringLiteral("xyz"));
    EXPECT_EQ(notes.toPlainText(), QString(2047, QLatin1Char('n')) + QLatin1Char('x'));
    notes.moveCursor(QTextCursor::Start);
    // With the text full, a key at the start must be refused too, not inserted at the cost of the
    // last character.
    QTest::keyClicks(&notes, QStringLiteral("a"));
    EXPECT_TRUE(notes.toPlainText().startsWith(QLatin1Char('n')));
    // Text set by code involves no key press, so the limit has to hold there as well: 3000
    // characters are cut to 2048.
    notes.setPlainText(QString(3000, QLatin1Char('p')));
    EXPECT_EQ(notes.toPlainText().size(), CCallNotesDlg::kMaxNotes);
    ClickMessage(*dialog, "1");
    EXPECT_EQ(host.server.sent.size(), 1U);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(key.IsDialogShown());

    // The second press shows the same window object again, so the dialog pointer and the notes
    // reference are still the ones to check.
    key.OnKey(nullptr, 1, nullptr, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(notes.toPlainText().isEmpty());
    notes.setPlainText(QStringLiteral("not sent"));
    ClickMessage(*dialog, "2");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(host.server.sent.size(), 1U);
    ExpectNamedControls(*dialog);
}

}  // namespace
