/*
 * Checks the Diagnostics Control dialog: how it sorts log records into an error list and a caution
 * list, who may pass on to Advanced Diagnostics, and what it does with the result from there. It
 * also covers the transmit count and the service contacts kept in a text file. The tests prepare
 * the log, the position state or the file before building the dialog, whose constructor reads
 * them, and script nested dialogs before the click that opens them.
 */
#include "runtime/diag/dialogs/CDiagnosticsControlDlg.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "model/NotificationIds.h"
#include "runtime/diag/DiagMasterPassword.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CErrorExplanationDlg.h"
#include "runtime/diag/dialogs/CPasswordDlg.h"
#include "runtime/diag/dialogs/ServiceContacts.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

// Adds helpers that read either list, store a password and try an entry on the password pad.
class CDiagnosticsControlDlgTest : public DiagDialogFixture {
protected:
    std::vector<std::string> Lines(CDiagnosticsControlDlg& dialog, const char* id) {
        std::vector<std::string> lines;
        auto& list = Control<QListWidget>(dialog, id);
        for (int row = 0; row < list.count(); ++row) {
            lines.push_back(list.item(row)->text().toStdString());
        }
        return lines;
    }
    // The rest of the password stays zero. The copy does not check the length, so the text must
    // not exceed kDiagPasswordSize.
    void SetStoredPassword(const std::string& text) {
        std::array<uint8_t, CPositionState::kDiagPasswordSize> password{};
        std::copy(text.begin(), text.end(), password.begin());
        State().SetDiagPassword(password);
    }
    // Presses Advanced with the digits on the pad and tells whether Advanced
    // Diagnostics opened.
    bool AdvancedOpensWith(const std::string& digits) {
        CDiagnosticsControlDlg dialog(nullptr, m_services);
        // Two entries are queued: the pad and Advanced Diagnostics. A refused password leaves the
        // second unused, so nothing pending means that Advanced opened. Dropping the remainder
        // lets the helper be called again in the same test.
        m_script.Drive(CPasswordDlg::IDD, TypePassword(digits));
        m_script.Answer(CAdvancedDiagDlg::IDD, IDOK);
        Click(dialog, "1001");
        const bool opened = m_script.Pending() == 0;
        m_script.DropPending();
        return opened;
    }
};

TEST_F(CDiagnosticsControlDlgTest, FormatsEachKindOfLocationInItsColumns) {
    const auto line = [this](int code, uint16_t location) {
        CErrorRecord record;
        record.code = code;
        // The record holds a signed location, so 0xFFFD is stored as -3 and 0xFFFE as -2. The
        // formatter has to recognise them in that form.
        record.location = static_cast<int16_t>(location);
        return CDiagnosticsControlDlg::FormatLine(record, m_services);
    };
    // Fields start at columns 0, 6, 20 and 31: type, name, cage/slot and code. Unlike Advanced
    // Diagnostics, the cage has two digits here, so address 0x23 gives 03/04.
    EXPECT_EQ(line(201, kTrc), "TRC   CH1 DISPATCH  03/04      201 Card Does Not Respond              ");
    // The own PIC and the local CIC are found at the own address.
    EXPECT_EQ(line(201, 0xFFFD).substr(0, 31), "PIC   POS 1         02/06      ");
    EXPECT_EQ(line(131, 0xFFFE).substr(0, 31), "CIC                 02/06      ");
    // No card stands at 0x77, so the type is left blank and both name and place read Unknown.
    EXPECT_EQ(line(201, 0x77).substr(0, 31), "      Unknown       Unknown    ");
    // The code decides here, not the location: 130 is shown for the position as a whole, although
    // the record names the TRC.
    EXPECT_EQ(line(130, kTrc).substr(0, 31), "POS                            ");
    EXPECT_EQ(line(130, kTrc).substr(31, 3), "130");
}

// The records take indexes 0 to 4 in the order raised. Errors 201 and 203 stand at 0 and 4,
// caution 401 at 1; event 501 at 2 and the cleared 202 at 3 appear nowhere.
TEST_F(CDiagnosticsControlDlgTest, ListsActiveErrorsAndCautionsApartButNeverEventsOrClearedRecords) {
    m_log.RaiseError(201, 0, kTrc, CTime(1000));
    m_log.RaiseError(401, 0, kTrc, CTime(1001));
    m_log.RaiseError(501, 0, kTrc, CTime(1002));
    m_log.RaiseError(202, 0, kTrc, CTime(1003));
    m_log.ClearError(202, 0, kTrc);
    m_log.RaiseError(203, 0, kTrc, CTime(1004));

    CDiagnosticsControlDlg dialog(nullptr, m_services);
    const auto errors = Lines(dialog, "1018");
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0].substr(31, 3), "201");
    EXPECT_EQ(errors[1].substr(31, 3), "203");
    // These indexes lead from a list row back to its log record. Row 1 is record 4, so a row
    // number cannot serve as a record index.
    EXPECT_EQ(dialog.ErrorIndexes(), (std::vector<int>{0, 4}));
    const auto cautions = Lines(dialog, "1019");
    ASSERT_EQ(cautions.size(), 1U);
    EXPECT_EQ(cautions[0].substr(31, 3), "401");
    EXPECT_EQ(dialog.CautionIndexes(), (std::vector<int>{1}));
}

TEST_F(CDiagnosticsControlDlgTest, AFullLogListsOldestToNewestIncludingTheLastIndex) {
    // 5001 raises: the first record was overwritten and the oldest is now at 1.
    for (int i = 0; i <= CErrorLog::kRecordCount; ++i) {
        // Code and location together differ for each raise: the code runs from 201 to 240, and the
        // location goes up by one every 40 raises.
        m_log.RaiseError(201 + i % 40, 0, static_cast<uint16_t>(i / 40), CTime(1000 + i));
    }
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    const std::vector<int>& indexes = dialog.ErrorIndexes();
    // Row r shows record (1 + r) modulo 5000: row 4998 is record 4999, and row 4999 wraps round to
    // record 0, the newest.
    ASSERT_EQ(indexes.size(), 5000U);
    EXPECT_EQ(indexes.front(), 1);
    EXPECT_EQ(indexes[4998], 4999);
    EXPECT_EQ(indexes.back(), 0);
}

// At most one of the two lists holds a selection at a time. Both directions are tried, since each
// list has to clear the other.
TEST_F(CDiagnosticsControlDlgTest, SelectingInOneListClearsTheOther) {
    m_log.RaiseError(201, 0, kTrc, CTime(1000));
    m_log.RaiseError(401, 0, kTrc, CTime(1001));
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    auto& errors = Control<QListWidget>(dialog, "1018");
    auto& cautions = Control<QListWidget>(dialog, "1019");
    errors.item(0)->setSelected(true);
    cautions.item(0)->setSelected(true);
    EXPECT_FALSE(errors.item(0)->isSelected());
    errors.item(0)->setSelected(true);
    EXPECT_FALSE(cautions.item(0)->isSelected());
}

TEST_F(CDiagnosticsControlDlgTest, ExplainNeedsASelectionAndShowsTheRecordsExplanation) {
    m_log.RaiseError(401, 0, kTrc, CTime(1000));
    m_script.Box(IDOK);
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    Click(dialog, "1000");
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Select an error or backup caution first, then press Explain"});

    // The only record is a caution, so this also shows that Explain accepts a selection from the
    // second list.
    Control<QListWidget>(dialog, "1019").item(0)->setSelected(true);
    m_script.Answer(CErrorExplanationDlg::IDD, IDOK);
    Click(dialog, "1000");
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(CDiagnosticsControlDlgTest, ResetTransmitCountShowsZero) {
    State().AddTransmitCount(42);
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    // The count is padded with blanks to four characters, both before and after the reset.
    EXPECT_EQ(Control<QLineEdit>(dialog, "1003").text(), QStringLiteral("42  "));
    Click(dialog, "1002");
    EXPECT_EQ(State().GetTransmitCount(), 0);
    EXPECT_EQ(Control<QLineEdit>(dialog, "1003").text(), QStringLiteral("0   "));
    EXPECT_EQ(m_host.Calls(), std::vector<std::string>{"txreset"});
}

TEST_F(CDiagnosticsControlDlgTest, PasswordTable) {
    // No master code is built in: the old one opens nothing.
    EXPECT_FALSE(AdvancedOpensWith("7312"));
    // An empty entry never matches an empty stored password.
    EXPECT_FALSE(AdvancedOpensWith(""));
    SetStoredPassword("4711");
    EXPECT_TRUE(AdvancedOpensWith("4711"));
    // The whole entry has to match: 471 is only the start of the stored 4711, and 47110 only
    // begins with it.
    EXPECT_FALSE(AdvancedOpensWith("471"));
    EXPECT_FALSE(AdvancedOpensWith("47110"));
    // The installation's master code, kept as a hash.
    ASSERT_TRUE(SaveDiagMasterPassword("9988"));
    EXPECT_TRUE(AdvancedOpensWith("9988"));
    // The master code is accepted beside the position's own password and does not replace it.
    EXPECT_TRUE(AdvancedOpensWith("4711"));
    // In Demo Mode anything opens it, even nothing.
    State().SetState(PS_DEMO_MODE);
    EXPECT_TRUE(AdvancedOpensWith(""));
    EXPECT_TRUE(AdvancedOpensWith("1"));
}

// Ten digits are the most the pad takes. One more closes it without an entry, so the caller gets
// no value rather than a shortened one.
TEST_F(CDiagnosticsControlDlgTest, TheEleventhDigitCancelsThePad) {
    std::optional<std::string> entry;
    m_script.Drive(CPasswordDlg::IDD, [](QWidget& pad) {
        for (int i = 0; i < 10; ++i) {
            Click(pad, "1005");
        }
        // text() returns the digits really entered even though the password echo mode hides them
        // on the screen.
        EXPECT_EQ(Control<QLineEdit>(pad, "1194").text(), QStringLiteral("1111111111"));
        EXPECT_EQ(Control<QLineEdit>(pad, "1194").echoMode(), QLineEdit::Password);
        Click(pad, "1008");
    });
    entry = CPasswordDlg::Ask(nullptr, QStringLiteral("Enter Password"));
    EXPECT_FALSE(entry.has_value());
}

// One result of Advanced Diagnostics and what it leads to here; `posted` holds the command numbers
// as text, the way the recorder gives them.
struct SAdvancedResult {
    int result;
    std::vector<std::string> posted;
    bool saved;
    bool closed;
};

// Results 1013 and 1014 each post a command, save the error log and close the dialog. Result 0
// only closes it; -1 and 1 leave it open.
TEST_F(CDiagnosticsControlDlgTest, AdvancedResultsDecideWhatFollows) {
    SetStoredPassword("12");
    const std::vector<SAdvancedResult> cases{
        {1013, {"32791"}, true, true}, {1014, {"32793"}, true, true}, {0, {}, false, true},
        {-1, {}, false, false},        {1, {}, false, false},
    };
    for (const SAdvancedResult& c : cases) {
        // The log file and the recorded commands of the previous case have to go, or they would
        // count for this one.
        std::filesystem::remove(m_temp / "groups" / "errors.log");
        m_commands.Clear();
        CDiagnosticsControlDlg dialog(nullptr, m_services);
        // A dialog that was never shown is not visible either, so without this the cases that
        // expect it to stay open would fail.
        dialog.show();
        m_script.Drive(CPasswordDlg::IDD, TypePassword("12"));
        m_script.Answer(CAdvancedDiagDlg::IDD, c.result);
        Click(dialog, "1001");
        EXPECT_EQ(m_commands.Calls(), c.posted) << c.result;
        EXPECT_EQ(std::filesystem::exists(m_temp / "groups" / "errors.log"), c.saved) << c.result;
        EXPECT_EQ(dialog.isVisible(), !c.closed) << c.result;
    }
}

TEST_F(CDiagnosticsControlDlgTest, AnyOtherResultFillsTheListsAgain) {
    SetStoredPassword("12");
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    // Raised after the dialog filled its lists, so the line can only appear if the lists are
    // filled again on return.
    m_log.RaiseError(201, 0, kTrc, CTime(1000));
    m_script.Drive(CPasswordDlg::IDD, TypePassword("12"));
    m_script.Answer(CAdvancedDiagDlg::IDD, IDCANCEL);
    Click(dialog, "1001");
    EXPECT_EQ(Lines(dialog, "1018").size(), 1U);
}

// The file holds one length byte followed by the text: 19 characters give 0x13.
TEST_F(CDiagnosticsControlDlgTest, ServiceContactsRoundTripInTheArchiveStringForm) {
    ASSERT_TRUE(SaveServiceContacts("Radio shop 555-0100"));
    std::ifstream file(m_temp / "groups" / "svccon.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x13") + "Radio shop 555-0100");
    EXPECT_EQ(LoadServiceContacts(), "Radio shop 555-0100");

    CDiagnosticsControlDlg dialog(nullptr, m_services);
    auto& contacts = Control<QPlainTextEdit>(dialog, "1029");
    EXPECT_EQ(contacts.toPlainText(), QStringLiteral("Radio shop 555-0100"));
    // Closing with button 1 asks about saving because the text now differs from what was loaded;
    // OK then writes the file and lets the dialog close.
    contacts.setPlainText(QStringLiteral("Call Pat"));
    m_script.Box(IDOK);
    dialog.show();
    Click(dialog, "1");
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Service Contacts have changed, do you wish to save the changes?"});
    EXPECT_EQ(LoadServiceContacts(), "Call Pat");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CDiagnosticsControlDlgTest, ADamagedContactsFileShowsNothingAndAFailedSaveIsToldAndKeepsTheDialog) {
    {
        // The length byte announces 0x40, that is 64 characters, but only five follow. The inner
        // block closes the file before the dialog reads it.
        std::ofstream file(m_temp / "groups" / "svccon.txt", std::ios::binary);
        file << "\x40short";
    }
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    auto& contacts = Control<QPlainTextEdit>(dialog, "1029");
    EXPECT_TRUE(contacts.toPlainText().isEmpty());

    // A folder in the file's place: the save cannot succeed.
    std::filesystem::remove(m_temp / "groups" / "svccon.txt");
    // The folder gets an entry of its own, so it is not empty and cannot simply be removed or
    // replaced by a file.
    std::filesystem::create_directories(m_temp / "groups" / "svccon.txt" / "x");
    contacts.setPlainText(QStringLiteral("Call Pat"));
    m_script.Box(IDOK).Box(IDOK);
    dialog.show();
    Click(dialog, "1");
    // The first box is the question about saving, the second the message about the failure. The
    // dialog stays open with the text, so the operator's input is not lost.
    ASSERT_EQ(m_script.Boxes().size(), 2U);
    EXPECT_NE(m_script.Boxes()[1].find("could not be saved"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(contacts.toPlainText(), QStringLiteral("Call Pat"));
}

TEST_F(CDiagnosticsControlDlgTest, PositionInformationOpensTheOperatorDialog) {
    CDiagnosticsControlDlg dialog(nullptr, m_services);
    ExpectNamedControls(dialog);
    Click(dialog, "1004");
    EXPECT_EQ(m_host.Calls(), std::vector<std::string>{"info"});
}

}  // namespace
