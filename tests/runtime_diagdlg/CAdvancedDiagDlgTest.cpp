/*
 * Drives the Advanced Diagnostics dialog through its buttons and checks what comes out: card
 * packets, calls to the diagnostics thread and to the host, message boxes and the result it closes
 * with. The fixture first puts known software revisions and a known TRC in place. Answers for
 * message boxes and nested dialogs have to be scripted before the click that opens them. Taking
 * the packets empties their recorder, while recorded calls and boxes add up, so later expectations
 * either repeat the earlier entries or clear them first.
 */
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"

#include <fstream>

#include <gtest/gtest.h>

#include <QListWidget>

#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/diag/dialogs/CPasswordDlg.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

// The TRC gets revision 2.1 while the file says 2.3, so a test can tell the card's own revision
// column from the one read from the file.
class CAdvancedDiagDlgTest : public DiagDialogFixture {
protected:
    CAdvancedDiagDlgTest() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. LoadSoftwareRevisions below depends on that, as it reads the finished file.
        std::ofstream(m_temp / "program" / "qelsoft.rev")
            << "TRC 2.3\nTRI 1.0\nPIC 3.0\nCIC 4.1\nTEL 1.1\nQPL 1.2\nQTI 1.3\nCAM 5.0\n";
        State().LoadSoftwareRevisions();
        Card(kTrc).SetSoftwareRevision("2.1");
    }

    // Gives the rows with their padding, because the tests cut fields out by column with substr.
    std::vector<std::string> Lines(CAdvancedDiagDlg& dialog) {
        std::vector<std::string> lines;
        auto& list = Control<QListWidget>(dialog, "1020");
        for (int row = 0; row < list.count(); ++row) {
            lines.push_back(list.item(row)->text().toStdString());
        }
        return lines;
    }
    // Rows: the PIC at 0x15, the TRC at 0x23, then the local CIC.
    static constexpr int kPicRow = 0;
    static constexpr int kTrcRow = 1;
    static constexpr int kCicRow = 2;
    // Replaces the selection rather than adding to it. Each row must exist: QListWidget answers
    // null for a row out of range, and the pointer is used unchecked.
    static void Select(CAdvancedDiagDlg& dialog, std::initializer_list<int> rows) {
        auto& list = Control<QListWidget>(dialog, "1020");
        list.clearSelection();
        for (int row : rows) {
            list.item(row)->setSelected(true);
        }
    }
    // Sets the SCP role and the active flag together. With neither set, the same off line click
    // still sends its packet but tells the diagnostics thread nothing.
    static void MakeActingScp() {
        State().SetScp();
        State().m_nScpActive.store(1);
    }
    // Runs the dialog, does what the test says once it shows, and answers its result.
    // The message boxes it asks meanwhile get `boxes` in turn.
    int RunAdvanced(std::function<void(CAdvancedDiagDlg&)> drive, std::initializer_list<int> boxes = {}) {
        // The whole script is queued before Run, which answers only once the dialog has ended. The
        // dialog's own entry comes first, then the boxes that its drive function will provoke.
        m_script.Drive(CAdvancedDiagDlg::IDD,
                       [drive = std::move(drive)](QWidget& w) { drive(dynamic_cast<CAdvancedDiagDlg&>(w)); });
        for (int answer : boxes) {
            m_script.Box(answer);
        }
        return CAdvancedDiagDlg::Run(nullptr, m_services);
    }
};

TEST_F(CAdvancedDiagDlgTest, ListsEveryCardThenTheLocalCicInFixedColumns) {
    CAdvancedDiagDlg dialog(nullptr, m_services);
    ExpectNamedControls(dialog);
    const auto lines = Lines(dialog);
    ASSERT_EQ(lines.size(), 3U);
    // Fields start at columns 0, 5, 19, 29, 40 and 48: type, name, cage/slot, status, the card's
    // revision, the file's revision. Cage and slot are the two hex digits of the address, each
    // plus one: 0x23 gives 3/04 and 0x15 gives 2/06.
    EXPECT_EQ(lines[kTrcRow], "TRC  CH1 DISPATCH  3/04      Ready      2.1     2.3    ");
    EXPECT_EQ(lines[kPicRow].substr(0, 29), "PIC  POS 1         2/06      ");
    // While Running the local CIC stands at the own address.
    EXPECT_EQ(lines[kCicRow].substr(0, 29), "CIC  POS 1         2/06      ");
    EXPECT_EQ(lines[kCicRow].substr(48, 3), "4.1");
}

// The position state is decided before the card state: a card in state 3 reads Off Line while
// Running, but Not Ready during PIC logon. Standby shows for a card in state 0 only while the
// position is Running.
TEST_F(CAdvancedDiagDlgTest, StatusTextFollowsTheCardAndThePosition) {
    struct SCase {
        int positionState;
        int cardState;
        bool standby;
        const char* status;
    };
    const SCase cases[] = {
        {PS_RUNNING, 0, false, "Ready      "},   {PS_RUNNING, 0, true, "Standby    "},
        {PS_RUNNING, 3, false, "Off Line   "},   {PS_RUNNING, 4, false, "Reset      "},
        {PS_RUNNING, 1, false, "Error***** "},   {PS_RUNNING, 2, false, "Error***** "},
        {PS_DEMO_MODE, 0, false, "Not Ready  "}, {PS_PIC_LOGON, 3, false, "Not Ready  "},
    };
    for (const SCase& c : cases) {
        // All three inputs are set before the dialog is built, since its constructor fills the
        // list that is read here.
        State().SetState(c.positionState);
        Card(kTrc).SetCardState(c.cardState);
        dynamic_cast<CRtTrcInfo&>(Card(kTrc)).SetStandby(c.standby ? 1 : 0);
        CAdvancedDiagDlg dialog(nullptr, m_services);
        EXPECT_EQ(Lines(dialog)[kTrcRow].substr(29, 11), c.status) << c.positionState << "/" << c.cardState;
    }
}

// Cage 1, slot 1 is what address 0x00 would give, so before Running the row does not depend on the
// position's own address.
TEST_F(CAdvancedDiagDlgTest, OutsideRunningTheLocalCicStandsAtCageOneSlotOne) {
    State().SetState(PS_CIC_LOGON);
    CAdvancedDiagDlg dialog(nullptr, m_services);
    EXPECT_EQ(Lines(dialog)[kCicRow].substr(0, 23), "CIC                1/01");
}

// Takes one card off line, on line and through a reset in the same dialog, so each step starts
// from the state the last one left.
TEST_F(CAdvancedDiagDlgTest, CardOperationsSendTheirPacketsAndChangeTheCard) {
    MakeActingScp();
    CAdvancedDiagDlg dialog(nullptr, m_services);
    // The row is selected again before each click, so the test does not rely on a refreshed list
    // keeping its selection.
    Select(dialog, {kTrcRow});
    Click(dialog, "1051");
    // Two bytes of destination, two of source (0015), the opcode, one more byte, the data length,
    // then the data. Here the length is 03 and the data 00 23 10: 00 for off line and 23 for the
    // card. The on line packet differs only in having 01 there.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"80 00 00 15 94 10 03 00 23 10"});
    EXPECT_EQ(Card(kTrc).GetCardState(), 3);
    // The second number is the card's address in decimal: 0x23 is 35.
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"msg:1044:35"});
    EXPECT_EQ(Lines(dialog)[kTrcRow].substr(29, 11), "Off Line   ");

    Select(dialog, {kTrcRow});
    Click(dialog, "1054");
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"80 00 00 15 94 10 03 01 23 10"});
    EXPECT_EQ(Card(kTrc).GetCardState(), 0);
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"msg:1044:35", "msg:1045:35"}));

    // Both values are made non-zero first; otherwise the zeros expected after the reset would
    // prove nothing.
    Card(kTrc).SetInService(1);
    Card(kTrc).SetStartupState(5);
    State().SetInitMode(0);  // running
    Select(dialog, {kTrcRow});
    Click(dialog, "1050");
    // A reset is addressed to the card itself (0023) and carries no data, unlike the off line and
    // on line packets, which name the card in their data.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"00 23 00 15 C1 00 00"});
    EXPECT_EQ(Card(kTrc).GetCardState(), 4);
    EXPECT_EQ(Card(kTrc).GetStartupState(), 0);
    EXPECT_EQ(Card(kTrc).GetInService(), 0);
    // Polling is off on the acting SCP: the cards are given their time,
    // then the start-up logs them on again.
    EXPECT_EQ(m_host.Calls(), std::vector<std::string>{"progress:Waiting for cards to reset..."});
    EXPECT_EQ(State().GetInitMode(), 2);
}

// The counterpart of the off line step above without the SCP role: the packet still goes out, but
// no message reaches the diagnostics thread.
TEST_F(CAdvancedDiagDlgTest, OnlyTheActingScpTellsTheDiagnosticsThread) {
    CAdvancedDiagDlg dialog(nullptr, m_services);
    Select(dialog, {kTrcRow});
    Click(dialog, "1051");
    EXPECT_EQ(m_packets.Take().size(), 1U);
    EXPECT_TRUE(m_diag.Calls().empty());
}

// One click on one selection. `answers` needs as many entries as `boxes`, because each box that
// opens uses up one answer and leftovers fail the case.
struct SEdgeCase {
    const char* name;
    std::vector<int> rows;
    const char* button;
    std::vector<int> answers;  // the message boxes' answers in turn
    std::vector<std::string> boxes;
    std::vector<std::string> packets;
};

// Covers selections an operation refuses whole, such as a reset of the CIC along with a card, and
// those it carries out in part. Off line warns about the PIC and the CIC but still sends the TRC's
// packet; on line passes over both without a word.
TEST_F(CAdvancedDiagDlgTest, CardOperationEdges) {
    const std::string none = "Please select a card or cards first";
    const std::vector<SEdgeCase> cases{
        {"reset nothing", {}, "1050", {IDOK}, {none}, {}},
        {"off line nothing", {}, "1051", {IDOK}, {none}, {}},
        {"on line nothing", {}, "1054", {IDOK}, {none}, {}},
        {"download nothing", {}, "1052", {IDOK}, {none}, {}},
        {"reset the CIC with a card",
         {kTrcRow, kCicRow},
         "1050",
         {IDOK},
         {"The CIC or the PIC for this position must be selected individually for the Reset function"},
         {}},
        {"reset the own PIC with a card",
         {kPicRow, kTrcRow},
         "1050",
         {IDOK},
         {"The CIC or the PIC for this position must be selected individually for the Reset function"},
         {}},
        {"reset the CIC, cancelled",
         {kCicRow},
         "1050",
         {IDCANCEL},
         {"Resetting the CIC or the position's PIC will cause this position to be re-initialized. Is this "
          "what you want?"},
         {}},
        {"off line a mixed selection",
         {kPicRow, kTrcRow, kCicRow},
         "1051",
         {IDOK, IDOK},
         {"Cannot take a PIC off line", "Cannot take the CIC off line"},
         {"80 00 00 15 94 10 03 00 23 10"}},
        {"on line skips the CIC and PIC", {kPicRow, kCicRow}, "1054", {}, {}, {}},
        {"download the CIC with a card",
         {kTrcRow, kCicRow},
         "1052",
         {IDOK},
         {"The CIC and PIC of this position must be programmed separately"},
         {}},
    };
    for (const SEdgeCase& c : cases) {
        CAdvancedDiagDlg dialog(nullptr, m_services);
        // Select takes an initializer list, which cannot be made from the case's vector. It
        // therefore only clears here, and the loop selects the rows.
        Select(dialog, std::initializer_list<int>{});
        for (int row : c.rows) {
            Control<QListWidget>(dialog, "1020").item(row)->setSelected(true);
        }
        for (int answer : c.answers) {
            m_script.Box(answer);
        }
        // The script keeps the boxes of earlier cases too, so only those added after this point
        // belong to this case.
        const size_t before = m_script.Boxes().size();
        Click(dialog, c.button);
        const auto boxes = m_script.Boxes();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(before), boxes.end()), c.boxes)
            << c.name;
        EXPECT_EQ(m_packets.Take(), c.packets) << c.name;
        // A scripted answer left over means that an expected box never opened. Dropping it
        // afterwards keeps it from answering a box of the next case.
        EXPECT_EQ(m_script.Pending(), 0U) << c.name;
        m_script.DropPending();
    }
}

// Result 0 is the one on which Diagnostics Control closes as well, without posting a command or
// saving the error log.
TEST_F(CAdvancedDiagDlgTest, ResettingTheCicAloneReinitialisesThePositionAndCloses) {
    const int result = RunAdvanced(
        [](CAdvancedDiagDlg& dialog) {
            Select(dialog, {kCicRow});
            Click(dialog, "1050");
        },
        {IDOK});
    EXPECT_EQ(result, 0);
    // FFFE addresses the local CIC, where a reset of another card carries that card's own address.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"FF FE 00 15 C1 00 00"});
    // Supervision is suspended and resumed around the operation, and the host is asked to restart
    // only after the wait for the cards.
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"suspend", "resume"}));
    EXPECT_EQ(m_host.Calls(),
              (std::vector<std::string>{"progress:Waiting for cards to reset...", "restart"}));
}

// The CAM flag changes the row's type and the revision looked up for it: 5.0 from the CAM entry
// instead of 4.1 from the CIC entry. Both buttons then end in a message, with no packet sent.
TEST_F(CAdvancedDiagDlgTest, TheCamCannotBeResetOrLoaded) {
    ThePositionRuntime().LocalCicInfo().SetCam(1);
    CAdvancedDiagDlg dialog(nullptr, m_services);
    EXPECT_EQ(Lines(dialog)[kCicRow].substr(0, 3), "CAM");
    EXPECT_EQ(Lines(dialog)[kCicRow].substr(48, 3), "5.0");
    m_script.Box(IDOK).Box(IDOK);
    Select(dialog, {kCicRow});
    Click(dialog, "1050");
    Click(dialog, "1052");
    EXPECT_EQ(m_script.Boxes(),
              (std::vector<std::string>{"Cannot reset the CAM", "Cannot download software to the CAM"}));
    EXPECT_TRUE(m_packets.Take().empty());
}

// The password is stored and written to the file in both passes; only the packet and the broadcast
// depend on the position Running.
TEST_F(CAdvancedDiagDlgTest, AChangedPasswordIsSavedOwnerOnlyAndSentOnlyWhenRunning) {
    for (const bool running : {false, true}) {
        State().SetState(running ? PS_RUNNING : PS_CIC_LOGON);
        // Without this the second pass would also see calls recorded in the first.
        m_diag.Clear();
        CAdvancedDiagDlg dialog(nullptr, m_services);
        // One answer for the question, then two pads, since the new password has to be typed
        // twice.
        m_script.Box(IDOK)
            .Drive(CPasswordDlg::IDD, TypePassword("2580"))
            .Drive(CPasswordDlg::IDD, TypePassword("2580"));
        Click(dialog, "1008");
        const auto stored = State().GetDiagPassword();
        EXPECT_EQ(std::string(stored.begin(), stored.begin() + 4), "2580");
        const auto file = m_temp / "groups" / "diagset.set";
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(std::filesystem::file_size(file), 46U);
        // The mask keeps the group and others bits, so the check holds whatever rights the owner
        // has.
        EXPECT_EQ(std::filesystem::status(file).permissions() &
                      (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none);
        // The data length 0A counts ten bytes: the digits 2580 as the characters 32 35 38 30, then
        // six zeros.
        if (running) {
            EXPECT_EQ(m_packets.Take(),
                      std::vector<std::string>{"80 00 00 15 80 00 0A 32 35 38 30 00 00 00 00 00 00"});
            EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"broadcast"});
        } else {
            EXPECT_TRUE(m_packets.Take().empty());
            EXPECT_TRUE(m_diag.Calls().empty());
        }
    }
}

TEST_F(CAdvancedDiagDlgTest, APasswordMustBeEnteredAndAgreeTwice) {
    CAdvancedDiagDlg dialog(nullptr, m_services);
    // An empty first entry ends the attempt, so only one pad is scripted before the message. The
    // second attempt needs two pads, because the entries can only be compared once both are in.
    m_script.Box(IDOK).Drive(CPasswordDlg::IDD, TypePassword("")).Box(IDOK);
    Click(dialog, "1008");
    m_script.Box(IDOK)
        .Drive(CPasswordDlg::IDD, TypePassword("12"))
        .Drive(CPasswordDlg::IDD, TypePassword("13"))
        .Box(IDOK);
    Click(dialog, "1008");
    EXPECT_EQ(m_script.Boxes(), (std::vector<std::string>{"Are you sure you want to change the password?",
                                                          "Password not entered",
                                                          "Are you sure you want to change the password?",
                                                          "Passwords do not agree, please try again"}));
    const auto stored = State().GetDiagPassword();
    // A leading zero byte shows that neither failed attempt stored anything.
    EXPECT_EQ(stored[0], 0);
    EXPECT_TRUE(m_packets.Take().empty());
}

// The acting SCP clears the settings and broadcasts them before the choice opens, then restores
// and broadcasts them again. Other positions only suspend and resume.
TEST_F(CAdvancedDiagDlgTest, StatisticsHoldTheCardTestsOfEveryPositionWhenActingScp) {
    auto settings = State().GetDiagSettings();
    // Each setting takes four bytes; writing the first byte of each turns on all of them, so a
    // setting that is not restored shows up.
    for (size_t i = 0; i < settings.size(); i += 4) {
        settings[i] = 1;
    }
    State().SetDiagSettings(settings);
    MakeActingScp();
    m_host.m_choice = CDiagDialogHost::kChoiceStatistics;
    // Runs while the choice is open, the only moment at which the cleared settings can be seen;
    // they are back by the time the click returns.
    m_host.m_duringChoice = [&] {
        EXPECT_EQ(State().GetDiagSettings(), (std::array<uint8_t, CPositionState::kDiagSettingsSize>{}));
        EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"broadcast"});
    };
    CAdvancedDiagDlg dialog(nullptr, m_services);
    Click(dialog, "1264");
    EXPECT_EQ(State().GetDiagSettings(), settings);
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"broadcast", "broadcast", "resume"}));
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"choice", "statistics"}));

    // Elsewhere only this position's supervision waits.
    State().ClearScp();
    // The same dialog is used on after the role changed, so the role must be looked up at each
    // click and not kept from construction.
    m_diag.Clear();
    m_host.Clear();
    // The earlier check expects cleared settings and a broadcast, neither of which happens without
    // the SCP role.
    m_host.m_duringChoice = nullptr;
    m_host.m_choice = CDiagDialogHost::kChoiceEncoderHistory;
    Click(dialog, "1264");
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"suspend", "resume"}));
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"choice", "encoders"}));
}

// Buttons 1013 and 1014 close the dialog with their own number once the question is answered with
// OK; button 1 gives 1 and reject gives 2. The caller tells the ways out apart by these numbers.
TEST_F(CAdvancedDiagDlgTest, ResultsOfTheWaysOut) {
    auto settings = State().GetDiagSettings();
    // The third setting, at byte 8. With it on, leaving through 1013 has to stop the bus test.
    settings[2 * 4] = 1;  // digital audio bus testing
    State().SetDiagSettings(settings);
    EXPECT_EQ(RunAdvanced([](CAdvancedDiagDlg& d) { Click(d, "1013"); }, {IDOK}), 1013);
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"stopbus"});
    EXPECT_EQ(RunAdvanced([](CAdvancedDiagDlg& d) { Click(d, "1014"); }, {IDOK}), 1014);
    EXPECT_EQ(m_script.Boxes().back(), "Are you sure you want to exit the program and go to Design Mode?");
    EXPECT_EQ(RunAdvanced([](CAdvancedDiagDlg& d) { Click(d, "1"); }), 1);
    EXPECT_EQ(RunAdvanced([](CAdvancedDiagDlg& d) { d.reject(); }), 2);
    // A Cancel to the question keeps the dialog.
    EXPECT_EQ(RunAdvanced(
                  [](CAdvancedDiagDlg& d) {
                      Click(d, "1013");
                      EXPECT_TRUE(d.isVisible());
                      Click(d, "1");
                  },
                  {IDCANCEL}),
              1);
}

TEST_F(CAdvancedDiagDlgTest, TheDoorsOpenTheirDialogs) {
    CAdvancedDiagDlg dialog(nullptr, m_services);
    Click(dialog, "1007");
    Click(dialog, "1312");
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"settime", "ring"}));
    // Two of the doors go through the host and are seen in its calls. This one opens a dialog of
    // its own, so the proof is that its scripted answer was used.
    m_script.Answer(10116, IDCANCEL);
    Click(dialog, "1265");
    EXPECT_EQ(m_script.Pending(), 0U);
}

}  // namespace
