/*
 * Exercises the on-screen keyboard as an editor of a text with a cursor, as a modal dialog with a
 * result, and as a keyboard that stays open and posts notifications. Most keys are pressed by
 * clicking the buttons whose object names are the key ids, so the wiring of the buttons is tested
 * together with the editing. The keyboard holds its own text beside the line edit, and several
 * tests make the two differ to show which one is used.
 */
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CMessageBox.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

using KB = CTouchKeyboardDlg;
using KeyboardStep = std::variant<int, const char*>;

// The key that types a character without shift.
int KeyboardKeyOf(char c) {
    for (const KB::SKey& key : KB::KeyTable()) {
        if (key.normal == c) {
            return key.id;
        }
    }
    ADD_FAILURE() << "no key for " << c;
    return 0;
}

// Presses the keys: ids as they are, texts one key per character.
void PressKeyboardKeys(QWidget& dialog, const std::vector<KeyboardStep>& steps) {
    for (const KeyboardStep& step : steps) {
        std::vector<int> ids;
        if (const int* id = std::get_if<int>(&step)) {
            ids.push_back(*id);
        } else {
            for (const char* c = std::get<const char*>(step); *c != '\0'; ++c) {
                ids.push_back(KeyboardKeyOf(*c));
            }
        }
        for (int id : ids) {
            QTest::mouseClick(&Control<QPushButton>(dialog, QByteArray::number(id).constData()),
                              Qt::LeftButton);
        }
    }
}

// Stands in for the main frame and logs the ids in the order they are posted; the second argument
// is dropped.
class CKeyboardCommandLog : public CNotificationHost {
public:
    void PostNotification(uint32_t id, intptr_t) override { m_ids.push_back(id); }
    std::vector<uint32_t> m_ids;
};

// The keys on the text and the cursor, from the first text with the cursor
// at its start.
TEST(CTouchKeyboardDlgTest, KeySequencesEditTheText) {
    struct Case {
        const char* name;
        const char* first;
        std::vector<KeyboardStep> keys;
        const char* text;
        size_t cursor;
        bool shift;
    };
    // Some results to trace: Del at the end of "abc" removes the c but leaves the cursor at 3, one
    // past the new end, so a second Del finds nothing. Overwriting with Tab from position 1 of
    // "abcdefghij" blanks b to i and ends at 9 in front of the j. Shift falls back after a key at
    // the end of the text, as in "Ab", but holds while typing inside it, as in "ABxyz".
    const std::vector<Case> cases = {
        {"caps and shift", "", {KB::IDC_LOCK, KB::IDC_SHIFT, "a", KB::IDC_SHIFT2, "1"}, "A!", 2, false},
        {"caps alone leaves digits", "", {KB::IDC_LOCK, "1a"}, "1A", 2, false},
        {"shift at the end shifts back", "", {KB::IDC_SHIFT, "ab"}, "Ab", 2, false},
        {"shift inside the text stays", "xyz", {KB::IDC_SHIFT, "ab"}, "ABxyz", 2, true},
        {"shifted symbols",
         "",
         {KB::IDC_SHIFT, "`", KB::IDC_SHIFT, "=", KB::IDC_SHIFT, "\\", KB::IDC_SHIFT, "'", KB::IDC_SHIFT,
          "7"},
         "~+|\"&",
         5,
         false},
        {"backspace of the only character", "q", {KB::IDC_END, KB::IDC_BACKSPACE}, "", 0, false},
        {"backspace at the start", "abc", {KB::IDC_BACKSPACE}, "abc", 0, false},
        {"backspace inside", "abc", {KB::IDC_RIGHT, KB::IDC_RIGHT, KB::IDC_BACKSPACE}, "ac", 1, false},
        {"del at the end", "abc", {KB::IDC_END, KB::IDC_DEL}, "ab", 3, false},
        {"del past the end does nothing", "abc", {KB::IDC_END, KB::IDC_DEL, KB::IDC_DEL}, "ab", 3, false},
        {"del inside", "abc", {KB::IDC_RIGHT, KB::IDC_DEL}, "ac", 1, false},
        {"insert inside", "ac", {KB::IDC_RIGHT, "b"}, "abc", 2, false},
        {"overwrite inside", "ac", {KB::IDC_INS, KB::IDC_RIGHT, "b"}, "ab", 2, false},
        {"tab in overwrite writes 8 blanks",
         "abcdefghij",
         {KB::IDC_INS, KB::IDC_RIGHT, KB::IDC_TAB},
         "a        j",
         9,
         false},
        {"tab at the end", "x", {KB::IDC_END, KB::IDC_SHIFT, KB::IDC_TAB}, "x        ", 9, false},
        {"cursor keys stop at both ends",
         "ab",
         {KB::IDC_LEFT, KB::IDC_RIGHT, KB::IDC_RIGHT, KB::IDC_RIGHT, "c", KB::IDC_HOME, "d"},
         "dabc",
         1,
         false},
        {"space", "", {"a b"}, "a b", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KB dialog(nullptr);
        dialog.SetText(c.first);
        PressKeyboardKeys(dialog, c.keys);
        EXPECT_EQ(dialog.GetText(), c.text);
        EXPECT_EQ(dialog.GetCursor(), c.cursor);
        EXPECT_EQ(dialog.IsShift(), c.shift);
        auto& edit = Control<QLineEdit>(dialog, "1066");
        EXPECT_EQ(edit.text().toStdString(), c.text);
        // The keyboard's cursor may stand past the end of the text, the line edit's cannot. After
        // Del at the end of "abc" they are 3 and 2, hence the minimum.
        EXPECT_EQ(edit.cursorPosition(), static_cast<int>(std::min(c.cursor, std::string(c.text).size())));
    }
}

// Shift relabels every key of the table, Space and Tab too, and lights
// its indicator; the template shows capitals.
TEST(CTouchKeyboardDlgTest, ShiftRelabelsTheKeysAndTheIndicatorsShowBlue) {
    KB dialog(nullptr);
    auto caption = [&dialog](int id) { return Control<QPushButton>(dialog, QByteArray::number(id)).text(); };
    // The template's capital Q is shown although shift is off. The small q appears below only
    // after shift has been switched on and off again, once the captions have come from the key
    // table.
    EXPECT_EQ(caption(1021), "Q");
    EXPECT_EQ(caption(1006), "1");
    EXPECT_EQ(caption(KB::IDC_SPACE), "Space");
    EXPECT_EQ(caption(KB::IDC_TAB), "Tab");
    auto& shiftLabel = Control<QLabel>(dialog, "1068");
    EXPECT_FALSE(shiftLabel.isEnabled());
    EXPECT_FALSE(Control<QLabel>(dialog, "1069").isEnabled());
    EXPECT_TRUE(Control<QLabel>(dialog, "1070").isEnabled());

    dialog.OnKey(KB::IDC_SHIFT);
    EXPECT_EQ(caption(1021), "Q");
    EXPECT_EQ(caption(1006), "!");
    // Qt takes a single ampersand in a button text as a shortcut mark, so it is doubled to show
    // one.
    EXPECT_EQ(caption(1012), "&&");
    EXPECT_EQ(caption(KB::IDC_SPACE), " ");
    EXPECT_EQ(caption(KB::IDC_TAB), "\t");
    EXPECT_TRUE(shiftLabel.isEnabled());
    // The picture is taken from the visible dialog. The middle and a pixel near the corner are
    // both tested, so the blue has to fill the label and not just a part of it.
    dialog.show();
    const QImage lit = shiftLabel.grab().toImage();
    EXPECT_EQ(lit.pixelColor(lit.width() / 2, lit.height() / 2), QColor(0, 0, 255));
    EXPECT_EQ(lit.pixelColor(1, 1), QColor(0, 0, 255));

    // The second shift key ends what the first one began, so both work on one shift state.
    dialog.OnKey(KB::IDC_SHIFT2);
    EXPECT_EQ(caption(1021), "q");
    EXPECT_EQ(caption(1006), "1");
    EXPECT_FALSE(shiftLabel.isEnabled());
    const QImage unlit = shiftLabel.grab().toImage();
    EXPECT_NE(unlit.pixelColor(1, 1), QColor(0, 0, 255));

    dialog.OnKey(KB::IDC_INS);
    EXPECT_FALSE(dialog.IsInsert());
    EXPECT_FALSE(Control<QLabel>(dialog, "1070").isEnabled());
    ExpectNamedControls(dialog);
}

// A password shows stars and reads back the real text; OK takes the edit,
// Enter only what the keys typed; Cancel leaves the caller's text.
TEST(CTouchKeyboardDlgTest, RunsModallyWithPasswordsOkEnterAndCancel) {
    std::string typedEditText;
    {
        CRunningHost host([&typedEditText](QWidget& dialog) {
            PressKeyboardKeys(dialog, {"ab1"});
            // Read while the dialog is open: the stars exist only in the display text, whereas the
            // string passed to Run receives the real "ab1".
            typedEditText = Control<QLineEdit>(dialog, "1066").displayText().toStdString();
            EXPECT_EQ(Control<QLabel>(dialog, "1067").text(), "Enter Password");
            QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        std::string text;
        EXPECT_EQ(KB::Run(nullptr, "Enter Password", text, true), IDOK);
        EXPECT_EQ(text, "ab1");
        EXPECT_EQ(typedEditText, "***");
        ASSERT_EQ(host.m_asked.size(), 1U);
        EXPECT_EQ(host.m_asked[0].dialogId, 152);
    }
    struct Case {
        const char* name;
        int closeKey;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {"OK reads the edit", 1, IDOK, "edited"},
        {"Enter keeps what the keys made", KB::IDC_ENTER, IDOK, "oldz"},
        {"Cancel keeps the caller's text", 2, IDCANCEL, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRunningHost host([&c](QWidget& dialog) {
            PressKeyboardKeys(dialog, {KB::IDC_END, "z"});
            // Setting the edit directly goes past the keys, so three texts now differ: "edited" in
            // the edit, "oldz" from the keys and "old" at the caller. Whichever comes back shows
            // the source the closing key used.
            Control<QLineEdit>(dialog, "1066").setText(QStringLiteral("edited"));
            PressKeyboardKeys(dialog, {c.closeKey});
        });
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        std::string text = "old";
        EXPECT_EQ(KB::Run(nullptr, "Name", text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

// In TDD mode Enter, Send and Close report to the main frame and the
// keyboard never closes itself.
TEST(CTouchKeyboardDlgTest, TheTddKeyboardPostsAndStaysOpen) {
    // Declared before the keyboard so that it is destroyed after it; the keyboard posts to this
    // object.
    CKeyboardCommandLog mainFrame;
    KB dialog(mainFrame);
    dialog.Create();
    dialog.SetPrompt("TDD Message");
    dialog.show();
    EXPECT_EQ(Control<QPushButton>(dialog, "1").text(), "Send");
    EXPECT_EQ(Control<QPushButton>(dialog, "2").text(), "Close");

    PressKeyboardKeys(dialog, {"hi", KB::IDC_ENTER});
    EXPECT_EQ(dialog.GetText(), "hi");
    // Text put into the edit without the keys is picked up by Send: GetText gives "hi ga"
    // afterwards, not the "hi" that was typed.
    Control<QLineEdit>(dialog, "1066").setText(QStringLiteral("hi ga"));
    PressKeyboardKeys(dialog, {1});
    EXPECT_EQ(dialog.GetText(), "hi ga");
    // This and the Escape and close() below are the ways a QDialog normally ends. Here accept()
    // posts the text like Send, and the other two post like Close.
    dialog.accept();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    PressKeyboardKeys(dialog, {2});
    dialog.close();
    // Six ids in order of the calls: Enter, Send and accept() for the text, then Escape, the Close
    // button and close() for closing.
    EXPECT_EQ(mainFrame.m_ids,
              (std::vector<uint32_t>{NotifyId::ProcessKeyboardText, NotifyId::ProcessKeyboardText,
                                     NotifyId::ProcessKeyboardText, NotifyId::CloseKeyboard,
                                     NotifyId::CloseKeyboard, NotifyId::CloseKeyboard}));
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
