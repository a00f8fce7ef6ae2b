/*
 * Checks the encoder history dialog against a small history whose clock the test sets. The fixture
 * puts three pages into a CEncoderHistory in a temporary root folder; the dialog lists them
 * through the history's filter, and changes made in the dialog go back into that filter. Message
 * boxes and the file chooser are replaced by scripted hosts, so an answer or a file must be set
 * before the click that needs it. The clicks finish their work before they return, and the results
 * are read straight after.
 */
#include "runtime/ui/dialogs/CEncoderHistoryDlg.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "model/cards/CPicInfo.h"
#include "platform/CFileSaveChooser.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/keys/paging/CEncoderHistory.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

// A history of three pages: a format key's yesterday, "Engines" and
// "Medics" single buttons today; the position "Console 4".
class EncoderHistoryDlgTest : public testing::Test {
protected:
    EncoderHistoryDlgTest() {
        // The card and the own address together make this position "Console 4", the name that the
        // report and its suggested file name use. The definition has to be added before the table
        // is built.
        AddCardDefinition<CPicInfo>("Console 4", 0, 4);
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(0x3004);
        Add("fmt", "", CTime(2024, 3, 4, 23, 59, 0));
        Add("eng", "Engines", CTime(2024, 3, 5, 8, 0, 0));
        Add("med", "Medics", CTime(2024, 3, 5, 9, 0, 0));
        // The clock ends at 10:00 on March 5, so "today" leaves out the page of 23:59 the evening
        // before, although it is only about ten hours old.
        m_now = CTime(2024, 3, 5, 10, 0, 0);
        m_history.SetFilter(true, "", true);
    }
    // The entry carries no time of its own: the history stamps it from its clock, so m_now has to
    // be moved before Append. A text too long for its array is cut and still terminated.
    void Add(const char* code, const char* group, CTime time) {
        m_now = time;
        CEncoderHistory::Entry entry;
        std::snprintf(entry.callNumber.data(), entry.callNumber.size(), "%s", code);
        std::snprintf(entry.group.data(), entry.group.size(), "%s", group);
        std::snprintf(entry.format.data(), entry.format.size(), "%s", "2+2");
        m_history.Append(entry);
    }
    // Reads column 3, the call number, from the top row down, so comparing the result checks the
    // order as well as the choice of pages.
    static std::vector<std::string> Codes(CEncoderHistoryDlg& dialog) {
        std::vector<std::string> codes;
        QTreeWidget& list = dialog.List();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            codes.push_back(list.topLevelItem(i)->text(3).toStdString());
        }
        return codes;
    }

    // The order of these members matters: the folder must exist before the guard and the history
    // that use its path, and members are destroyed in reverse, so the history goes first.
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    std::shared_ptr<CScriptedMessageBoxHost> m_host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_scope{m_host};
    // A save without a file set beforehand fails the test instead of opening a real chooser.
    std::shared_ptr<CScriptedFileSaveHost> m_files = std::make_shared<CScriptedFileSaveHost>(
        [](const CFileSaveRequest& request) { ADD_FAILURE() << "unscripted save: " << request.fileName; });
    CFileSaveChooser::Scope m_fileScope{m_files};
    CTime m_now;
    // The clock reads m_now at each call, so m_now is declared first and outlives the history.
    CEncoderHistory m_history{m_root / "EncHist.his", [this] { return m_now; }};
};

TEST_F(EncoderHistoryDlgTest, TheListFollowsTheFilterAndCountsThePages) {
    CEncoderHistoryDlg dialog(m_history);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("135"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Encoder History"));
    ExpectNamedControls(dialog);
    // Newest first: 09:00, 08:00, then the page of the day before.
    EXPECT_EQ(Codes(dialog), (std::vector<std::string>{"med", "eng", "fmt"}));
    EXPECT_EQ(Control<QLabel>(dialog, "1278").text(), QStringLiteral("Total Pages: 3"));
    EXPECT_EQ(dialog.List().topLevelItem(0)->text(0), QStringLiteral("03/05/24 09:00:00"));
    EXPECT_EQ(dialog.List().headerItem()->text(6), QStringLiteral("Frequency"));

    // Today's pages only, which drops "fmt".
    Control<QRadioButton>(dialog, "1276").click();
    EXPECT_EQ(Codes(dialog), (std::vector<std::string>{"med", "eng"}));
    // "Selected Group" with an empty name lists every group; a name only
    // that group's single buttons; typing refreshes.
    Control<QRadioButton>(dialog, "1270").click();
    EXPECT_EQ(Codes(dialog), (std::vector<std::string>{"med", "eng"}));
    // Setting the text alone refreshes the list; no button is pressed.
    Control<QLineEdit>(dialog, "1271").setText(QStringLiteral("Engines"));
    EXPECT_EQ(Codes(dialog), (std::vector<std::string>{"eng"}));
    EXPECT_EQ(Control<QLabel>(dialog, "1278").text(), QStringLiteral("Total Pages: 1"));
    // Back to all dates. The date pair and the group pair are separate: this click unchecks "1276"
    // but leaves "1270" checked. The list stays at "eng", since "fmt" has no group name.
    Control<QRadioButton>(dialog, "1275").click();
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1276").isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1270").isChecked());
    EXPECT_EQ(Codes(dialog), (std::vector<std::string>{"eng"}));
    // With all groups chosen the name no longer filters, yet it is kept, as the SelectedGroup
    // check below shows.
    Control<QRadioButton>(dialog, "1269").click();
    EXPECT_EQ(Codes(dialog).size(), 3U);

    // The filter stays with the history; a new dialog shows it.
    EXPECT_TRUE(m_history.AllGroups());
    EXPECT_EQ(m_history.SelectedGroup(), "Engines");
    EXPECT_TRUE(m_history.AllDates());
    m_history.SetFilter(false, "Medics", false);
    // This dialog is not shown, so its fields and its list must already be filled when it is
    // constructed.
    CEncoderHistoryDlg again(m_history);
    EXPECT_EQ(Control<QLineEdit>(again, "1271").text(), QStringLiteral("Medics"));
    EXPECT_TRUE(Control<QRadioButton>(again, "1270").isChecked());
    EXPECT_TRUE(Control<QRadioButton>(again, "1276").isChecked());
    EXPECT_EQ(Codes(again), (std::vector<std::string>{"med"}));
}

TEST_F(EncoderHistoryDlgTest, EditAsksTheKeyboardForTheGroupName) {
    CEncoderHistoryDlg dialog(m_history);
    // The keyboard is not really run: the host answers IDOK and notes the request.
    m_host->SetNextAnswer(IDOK);
    Control<QPushButton>(dialog, "1010").click();
    ASSERT_EQ(m_host->Asked().size(), 1U);
    EXPECT_EQ(m_host->Asked()[0].dialogId, 152);
    EXPECT_EQ(m_host->Asked()[0].caption, "Group Name");
}

TEST_F(EncoderHistoryDlgTest, SaveToFileWritesTheReportOrSaysItCannot) {
    CEncoderHistoryDlg dialog(m_history);
    m_files->SetNextFile(m_root / "history.txt");
    Control<QPushButton>(dialog, "1263").click();
    ASSERT_EQ(m_files->Asked().size(), 1U);
    EXPECT_EQ(m_files->Asked()[0].fileName, "Console 4");
    EXPECT_EQ(m_files->Asked()[0].filter, "Encoder History Report Files (*.txt) | *.txt");
    EXPECT_EQ(m_files->Asked()[0].folder, m_root / "PROGRAM");
    std::vector<uint8_t> bytes;
    // Read as raw bytes, so the comparison below also checks the CR LF line ends.
    ASSERT_TRUE(ReadWholeFile(m_root / "history.txt", bytes));
    const std::string text(bytes.begin(), bytes.end());
    // The time in the heading is that of the clock, 10:00:00, not that of the newest page.
    EXPECT_TRUE(
        text.starts_with("\r\n\r\nEncoder History Report   03/05/24  10:00:00\r\n\r\n"
                         "Position Name:    Console 4\r\n"));

    // The folder "missing" is not there, so the file cannot be created.
    m_files->SetNextFile(m_root / "missing" / "history.txt");
    m_host->SetNextAnswer(IDOK);
    Control<QPushButton>(dialog, "1263").click();
    // The host counts from the start of the test, so one request also proves that the successful
    // save showed no message.
    ASSERT_EQ(m_host->Asked().size(), 1U);
    EXPECT_EQ(m_host->Asked()[0].text, "Error: Unable to write to the specified file");
}

}  // namespace
