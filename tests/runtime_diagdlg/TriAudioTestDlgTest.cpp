/*
 * Drives the one dialog that tests the audio loops of TRC or TRI cards, the kind being chosen by
 * its last constructor argument. An automatic test sends a mask of the checked loops, suspends
 * supervision and waits for a mask of those that passed; a static test switches a single loop on
 * until it is stopped. The dialog holds LoopTestReplySlot from its construction on. However a test
 * ends, supervision must be resumed and the slot emptied, which the fixture checks after every
 * test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CTriAudioTestDlg.h"
#include "tests/runtime_diagdlg/CardTestUtil.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

constexpr uint16_t kTriLoopTel = 0x25;
constexpr uint16_t kTriLoopTri = 0x30;

// Beside the fixture's TRC at 0x23: a TR-TEL at 0x25 and a TRI at 0x30.
class TriAudioTestDlgTest : public DiagDialogFixture {
protected:
    TriAudioTestDlgTest() {
        m_services.tests = &m_tests;
        AddCardDefinition<CTrcTelInfo>("TEL LINE", 2, 5);
        AddCardDefinition<CTriInfo>("RECEIVERS", 3, 0);
        TheCardTable().BuildCardTable(&TheCardTable());
        State().SetOwnAddress(kOwnAddress);
    }
    ~TriAudioTestDlgTest() override { EXPECT_EQ(LoopTestReplySlot.GetWindow(), nullptr); }

    // The sender is the card address with further bits on top: 0x1023 is the card at 0x23. The
    // opcode is 0x96 for a TRC and 0x98 for a TRI.
    static void Answer(CTriAudioTestDlg& dialog, uint16_t source, uint8_t opcode,
                       std::vector<uint8_t> payload) {
        DeliverReply(dialog, LoopTestReplySlot, CTriAudioTestDlg::kMsgReply, source, opcode, 1,
                     std::move(payload));
    }
    // Leaves exactly one loop checked. An id that matches no row, such as an empty one, clears
    // them all.
    static void CheckOnly(QWidget& dialog, const char* id) {
        for (const char* row : {"1153", "1154", "1155", "1137"}) {
            Control<QCheckBox>(dialog, row).setChecked(std::string(row) == id);
        }
    }

    CAppDiagTestDialogs m_tests{m_services};
};

TEST_F(TriAudioTestDlgTest, TheTrcListHoldsTrcAndTrTelCardsAndTheRecorderLoopSendsItsTwoBits) {
    CTriAudioTestDlg dialog(nullptr, m_services, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TRC Audio Tests"));
    EXPECT_EQ(Control<QGroupBox>(dialog, "1146").title(), QStringLiteral("TRC Cards"));
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1137").isHidden());
    auto& list = Control<QListWidget>(dialog, "1148");
    ASSERT_EQ(list.count(), 2);
    // Both parts of the address are printed one higher: 0x23 becomes 3/04 and 0x25 becomes 3/06.
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("CH1 DISPATCH  3/04      Ready      "));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("TEL LINE      3/06      Ready      "));
    EXPECT_EQ(LoopTestReplySlot.GetWindow(), &dialog);

    CheckOnly(dialog, "1155");
    Click(dialog, "1149");
    // The recorder loop is asked for with 0A, which is 08 and 02 together. The answer 08 alone is
    // enough to pass it.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 23 00 15 96 00 01 0A"}));
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"stopbus", "suspend"}));
    EXPECT_FALSE(list.isEnabled());
    Answer(dialog, 0x1023, 0x96, {0x08});
    EXPECT_EQ(dialog.Result(2), CDialogBase::ResultPass);
    // A loop that was not checked stays untested; the answer lacking its bit does not make it
    // fail.
    EXPECT_EQ(dialog.Result(0), CDialogBase::ResultUntested);
    EXPECT_EQ(MiddlePixel(Control<QLabel>(dialog, "1099")), kResultGreen);
    EXPECT_EQ(MiddlePixel(Control<QLabel>(dialog, "1097")), kResultGrey);
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    EXPECT_TRUE(list.isEnabled());
}

TEST_F(TriAudioTestDlgTest, OnlyTheTestedCardsFullAnswerCountsAndTheWaitFailsTheCheckedLoops) {
    CTriAudioTestDlg dialog(nullptr, m_services, false);
    Click(dialog, "1149");
    // All three loops are checked from the start: 0B is 01, 02 and 08 combined.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 23 00 15 96 00 01 0B"}));
    // None of these may end the wait: the sender, the payload length and the opcode each have to
    // fit.
    Answer(dialog, 0x1024, 0x96, {0x0B});  // another card
    Answer(dialog, 0x1023, 0x96, {});      // no result byte
    Answer(dialog, 0x1023, 0x98, {0x0B});  // a TRI's answer
    EXPECT_FALSE(dialog.IsIdle());
    dialog.OnTimeout();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(dialog.Result(row), CDialogBase::ResultFail);
    }
    EXPECT_EQ(MiddlePixel(Control<QLabel>(dialog, "1098")), kResultRed);
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    // Another card: its results are still to be taken.
    Control<QListWidget>(dialog, "1148").setCurrentRow(1);
    // Results belong to the selected card, so moving to another one clears them.
    EXPECT_EQ(dialog.CurrentCard(), kTriLoopTel);
    EXPECT_EQ(dialog.Result(0), CDialogBase::ResultUntested);
}

TEST_F(TriAudioTestDlgTest, ATriTestsItsFourLoopsAndAStaticLoopStaysOnUntilStop) {
    CTriAudioTestDlg dialog(nullptr, m_services, true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TRI Audio Tests"));
    EXPECT_EQ(Control<QListWidget>(dialog, "1148").count(), 1);
    EXPECT_EQ(dialog.CurrentCard(), kTriLoopTri);
    Click(dialog, "1149");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 30 00 15 98 00 01 0F"}));
    // 0D is binary 1101: rows 0, 2 and 3 passed, while row 1 with bit 02 is missing and fails.
    Answer(dialog, 0x2030, 0x98, {0x0D});
    EXPECT_EQ(dialog.Result(0), CDialogBase::ResultPass);
    EXPECT_EQ(dialog.Result(1), CDialogBase::ResultFail);
    EXPECT_EQ(dialog.Result(3), CDialogBase::ResultPass);

    // Static mode allows one loop at a time, so checking the fourth row unchecks the first, which
    // was selected until then.
    Control<QRadioButton>(dialog, "1185").click();
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1153").isChecked());
    Control<QCheckBox>(dialog, "1137").click();
    EXPECT_FALSE(Control<QCheckBox>(dialog, "1153").isChecked());
    Click(dialog, "1149");
    // The static form carries two bytes: on or off, then the loop's bit, here 08 for the fourth
    // row. The stop repeats it with the first byte 0.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 30 00 15 98 10 02 01 08"}));
    EXPECT_EQ(Control<QPushButton>(dialog, "1149").text(), QStringLiteral("Stop "));
    Click(dialog, "1149");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 30 00 15 98 10 02 00 08"}));
    EXPECT_TRUE(dialog.IsIdle());
}

TEST_F(TriAudioTestDlgTest, EveryWayOutEndsTheTestAndGivesSupervisionBack) {
    for (const bool automatic : {true, false}) {
        for (const bool escape : {true, false}) {
            {
                // The inner scope lets the destructor run before the checks. Without reject() it
                // alone has to end the test.
                CTriAudioTestDlg dialog(nullptr, m_services, false);
                if (!automatic) {
                    Control<QRadioButton>(dialog, "1185").click();
                }
                Click(dialog, "1149");
                m_packets.Take();
                if (escape) {
                    dialog.reject();
                }
            }
            EXPECT_EQ(LoopTestReplySlot.GetWindow(), nullptr);
            const std::vector<std::string> calls = m_diag.Calls();
            // Every suspend needs its resume, or supervision would stay off after the dialog has
            // gone.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "suspend"),
                      std::count(calls.begin(), calls.end(), "resume"));
            // Only a static loop has to be switched off, so leaving an automatic test sends
            // nothing.
            EXPECT_EQ(m_packets.Take(), automatic ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"00 23 00 15 96 10 02 00 01"});
        }
    }
}

TEST_F(TriAudioTestDlgTest, StartRefusesWithoutALoopOrACard) {
    // Emptied before the dialog is built, so that its list has no card to select.
    TheCardTable().Clear();
    CTriAudioTestDlg dialog(nullptr, m_services, true);
    m_script.Box(IDOK).Box(IDOK);
    Click(dialog, "1149");
    // There is still no card at the second click, yet the message asks for a test: the loops are
    // checked before the card.
    CheckOnly(dialog, "");
    Click(dialog, "1149");
    EXPECT_EQ(m_script.Boxes(),
              (std::vector<std::string>{"Please select a card to test", "Please select a test or tests"}));
    EXPECT_TRUE(m_packets.Take().empty());
}

TEST_F(TriAudioTestDlgTest, AdvancedDiagnosticsOpensBothKinds) {
    CAdvancedDiagDlg advanced(nullptr, m_services);
    for (const auto& [button, title] :
         {std::pair{"1009", "TRC Audio Tests"}, std::pair{"1049", "TRI Audio Tests"}}) {
        // A structured binding cannot be captured directly in C++17, so the title is copied into a
        // capture of its own.
        m_script.Drive(CTriAudioTestDlg::IDD, [title = title](QWidget& loops) {
            EXPECT_EQ(loops.windowTitle(), QString::fromLatin1(title));
            loops.close();
        });
        Click(advanced, button);
    }
    EXPECT_EQ(m_script.Pending(), 0U);
}

}  // namespace
