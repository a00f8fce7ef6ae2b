/*
 * Drives the phone book entry and search dialogs modally and checks the texts they hand back.
 * CRunningHost calls its lambda for a dialog that is shown, so the lambda runs again, nested, when
 * an Edit click opens the keyboard; the object name 152 tells the two levels apart. The entry
 * dialog's members are filled before Run and read after it.
 */
#include "runtime/ui/dialogs/CPhoneBookEntryDlg.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/CMessageBox.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

void ClickPhoneBook(QWidget& dialog, const char* id) {
    QTest::mouseClick(&Control<QPushButton>(dialog, id), Qt::LeftButton);
}

// Each "Edit" opens the keyboard with its prompt and the field's text; its
// OK puts the text in the field, its Cancel leaves the field; OK returns
// the four texts.
TEST(CPhoneBookEntryDlgTest, EachFieldIsTypedOnTheKeyboard) {
    CPhoneBookEntryDlg dialog(nullptr);
    dialog.m_strName = "Fire";
    dialog.m_strNumber = "5550100";
    dialog.m_strCount = "12";
    std::vector<std::string> prompts;
    CRunningHost host([&prompts](QWidget& shown) {
        if (shown.objectName() == "152") {
            auto& keyboard = static_cast<CTouchKeyboardDlg&>(shown);
            prompts.push_back(keyboard.GetPrompt() + "=" + keyboard.GetText());
            // The cursor starts in front of the text, so End comes first to make the typed 1 an
            // addition at the end: "Fire" becomes "Fire1" and "5550100" becomes "55501001".
            // Without End the 1 would lead.
            keyboard.OnKey(CTouchKeyboardDlg::IDC_END);
            keyboard.OnKey(1006);  // "1"
            ClickPhoneBook(shown, keyboard.GetPrompt() == "Comments" ? "2" : "1");
            return;
        }
        EXPECT_EQ(Control<QLineEdit>(shown, "1073").text(), "12");
        for (const char* id : {"1005", "1006", "1007", "1008"}) {
            ClickPhoneBook(shown, id);
        }
        ClickPhoneBook(shown, "1");
    });
    // The host lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete a local object.
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    EXPECT_EQ(dialog.Run(), IDOK);
    EXPECT_EQ(prompts,
              (std::vector<std::string>{"Name=Fire", "Phone Number=5550100", "Fax Number=", "Comments="}));
    EXPECT_EQ(dialog.m_strName, "Fire1");
    EXPECT_EQ(dialog.m_strNumber, "55501001");
    EXPECT_EQ(dialog.m_strFax, "1");
    EXPECT_EQ(dialog.m_strComments, "");
}

TEST(CPhoneBookSearchDlgTest, TheNameIsTypedOnTheKeyboard) {
    CPhoneBookSearchDlg dialog(nullptr);
    CRunningHost host([](QWidget& shown) {
        if (shown.objectName() == "152") {
            static_cast<CTouchKeyboardDlg&>(shown).OnKey(1036);  // "d"
            ClickPhoneBook(shown, "1");
            return;
        }
        ClickPhoneBook(shown, "1005");
        ClickPhoneBook(shown, "1");
    });
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    EXPECT_EQ(dialog.Run(), IDOK);
    EXPECT_EQ(dialog.m_strName, "d");
}

}  // namespace
