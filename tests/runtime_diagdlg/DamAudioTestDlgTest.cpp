/*
 * Drives the DAM audio test dialog through its buttons and checks what goes out, what comes back
 * and what the operator sees. A click on Start puts a packet into the recording sender, the test
 * then plays the card by putting a reply into DamAudioReplySlot, and the indicators are read back
 * by the colour of their middle pixel. Questions the dialog will ask have to be queued in the
 * script before the click that raises them, because they are answered inside that click. The reply
 * slot is shared by all dialogs, so each dialog must let go of it when it ends.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CDamAudioTestDlg.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CIndicatedFailuresDlg.h"
#include "runtime/diag/dialogs/CSelectTopicDlg.h"
#include "runtime/diag/dialogs/DamFailurePattern.h"
#include "tests/runtime_diagdlg/CardTestUtil.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

class DamAudioTestDlgTest : public DiagDialogFixture {
protected:
    DamAudioTestDlgTest() {
        // The base fixture leaves this member unset. Taking the address here is fine because
        // m_tests is already constructed when the body runs, and m_services, which it refers to,
        // belongs to the base and is older still.
        m_services.tests = &m_tests;
        // DAM numbers count from 0 here, so index 0 is DAM 1.
        State().SetDamPresent(0, 1);
    }
    // Runs after the test body, when its local dialogs are gone, so a dialog that stays registered
    // in the slot fails whichever test left it there.
    ~DamAudioTestDlgTest() override { EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr); }

    // The CIC's answer for DAM 1: the passed paths' bits.
    static void Answer(CDamAudioTestDlg& dialog, uint32_t passed) {
        // Three bytes for each DAM, lowest first, with path n at bit n: 0x1FFFD goes out as FD FF
        // 01, meaning path 1 failed. The six zero bytes fill the places of the other DAMs.
        DeliverReply(dialog, DamAudioReplySlot, CDamAudioTestDlg::kMsgReply, 0xFFFE, 0x95, 1,
                     {static_cast<uint8_t>(passed), static_cast<uint8_t>(passed >> 8),
                      static_cast<uint8_t>(passed >> 16), 0, 0, 0, 0, 0, 0});
    }
    static QLabel& Indicator(QWidget& dialog, int path) {
        return Control<QLabel>(dialog, CDamAudioTestDlg::kPaths[static_cast<size_t>(path)].indicatorId);
    }
    // Runs the automatic test of every path of DAM 1 and answers it.
    void RunAllAndAnswer(CDamAudioTestDlg& dialog, uint32_t passed) {
        Click(dialog, "1013");
        Answer(dialog, passed);
    }

    CAppDiagTestDialogs m_tests{m_services};
};

// Seventeen ones, bits 0 to 16, one for each path.
constexpr uint32_t kDamAllPassed = 0x1FFFF;

// One full round: start, wait, answer, then the failure dialog for the result.
TEST_F(DamAudioTestDlgTest, AnAutomaticTestSendsTheDamsMaskAndShowsTheAnswer) {
    CDamAudioTestDlg dialog(nullptr, m_services);
    EXPECT_EQ(DamAudioReplySlot.GetWindow(), &dialog);
    EXPECT_EQ(MiddlePixel(Control<QLabel>(dialog, "1148")), kResultGreen);
    EXPECT_EQ(MiddlePixel(Control<QLabel>(dialog, "1149")), kResultRed);
    EXPECT_EQ(MiddlePixel(Control<QLabel>(dialog, "1150")), kResultGrey);
    Click(dialog, "1013");
    // Destination FF FE, own address 00 15, then 95 00 and a length of 09. The nine data bytes
    // have the same layout as the answer, so FF FF 01 selects all 17 paths of DAM 1.
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"FF FE 00 15 95 00 09 FF FF 01 00 00 00 00 00 00"}));
    // The audio bus test is stopped before supervision is suspended, and both happen on the click,
    // not when the dialog opens.
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"stopbus", "suspend"}));
    EXPECT_EQ(Control<QPushButton>(dialog, "1013").text(), QStringLiteral("Wait "));
    // While the answer is awaited neither OK nor the failures button can be used.
    EXPECT_FALSE(Control<QPushButton>(dialog, "1").isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "1014").isEnabled());
    // Clears bit 1, so path 1 is the single failure.
    Answer(dialog, kDamAllPassed & ~0x2U);
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 0)), kResultGreen);
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 1)), kResultRed);
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    EXPECT_TRUE(dialog.IsIdle());
    EXPECT_EQ(Control<QPushButton>(dialog, "1013").text(), QStringLiteral("Start"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "1014").isEnabled());
    // Only DAM 1 here: its siblings stay off after the test.
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1093").isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1094").isEnabled());

    // Queued first because the failures dialog runs modally inside the click below. The function
    // is called once that dialog is up, and must close it or the click would not return.
    m_script.Drive(CIndicatedFailuresDlg::IDD, [](QWidget& failures) {
        EXPECT_EQ(Control<QPlainTextEdit>(failures, "1022").toPlainText(), QStringLiteral("U26"));
        failures.close();
    });
    Click(dialog, "1014");
    Click(dialog, "1");
    // Nothing left in the script proves that the failures dialog really opened.
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(DamAudioTestDlgTest, IndicatedFailuresNameTheFirstMatchingRowOrSayWhyNot) {
    struct SCase {
        uint32_t passed;
        const char* box;  // null: the Indicated Failures dialog
    };
    // Bit 1 together with bit 15 fits no row of the pattern table, whereas bit 1 alone does, so
    // the last two cases differ by one failed path.
    const SCase cases[] = {
        {kDamAllPassed, "All tests passed, no indicated failures"},
        {0, "All tests failed, check connectors or try replacing the DAM"},
        {kDamAllPassed & ~(0x2U | 0x8000U),
         "Can not isolate the failure, try Static Mode tests and probe the signal paths"},
        {kDamAllPassed & ~0x2U, nullptr},
    };
    for (const SCase& c : cases) {
        // Built anew for each case and destroyed at the end of the round, which frees the reply
        // slot for the next dialog.
        CDamAudioTestDlg dialog(nullptr, m_services);
        RunAllAndAnswer(dialog, c.passed);
        if (c.box != nullptr) {
            m_script.Box(IDOK);
        } else {
            // The script compares dialog ids, so a message box in place of the failures dialog
            // would fail here without a further check.
            m_script.Answer(CIndicatedFailuresDlg::IDD, IDOK);
        }
        Click(dialog, "1014");
        if (c.box != nullptr) {
            EXPECT_EQ(m_script.Boxes().back(), c.box);
        }
    }
    EXPECT_EQ(m_script.Pending(), 0U);
    // Rows 4 and 17 share a pattern: the earlier one names the circuits.
    std::array<int, 17> results{};
    for (size_t path = 0; path < results.size(); ++path) {
        // The pattern is turned round: '1' becomes 0 and anything else 1, so a row starting "10"
        // gives results 0, 1.
        results[path] = DamFailurePattern::kRows[4].pattern[path] == '1' ? 0 : 1;
    }
    EXPECT_STREQ(DamFailurePattern::Find(results), "U41");
}

TEST_F(DamAudioTestDlgTest, WithoutAnAnswerTheSelectedPathsFailAfterFourSeconds) {
    State().SetState(PS_DEMO_MODE);  // nothing goes out: the wait ends it
    CDamAudioTestDlg dialog(nullptr, m_services);
    // All paths start out ticked, so this click clears the box.
    Control<QCheckBox>(dialog, "1095").click();  // path 0 left out
    Click(dialog, "1013");
    EXPECT_TRUE(m_packets.Take().empty());
    m_script.Box(IDOK);
    Click(dialog, "1014");  // disabled: nothing asked
    // A disabled button ignores click(), so the queued box is still there and must not be left to
    // answer a later question.
    m_script.DropPending();
    // Calls the handler directly instead of letting the time pass.
    dialog.OnTimeout();
    // A path that was not selected keeps its untested colour. Only the selected ones, here checked
    // at 1 and 16, turn red.
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 0)), kResultGrey);
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 1)), kResultRed);
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 16)), kResultRed);
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    EXPECT_TRUE(dialog.IsIdle());
}

TEST_F(DamAudioTestDlgTest, AShortOrLateAnswerChangesNothing) {
    // Has to come before the dialog is built, so that DAM 2 can be chosen in it.
    State().SetDamPresent(1, 1);
    CDamAudioTestDlg dialog(nullptr, m_services);
    Control<QRadioButton>(dialog, "1093").click();  // DAM 2
    Click(dialog, "1013");
    // DAM 2's mask sits in the second group of three bytes; the first group is zero because DAM 1
    // is not tested.
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"FF FE 00 15 95 00 09 00 00 00 FF FF 01 00 00 00"}));
    // Only DAM 1's bytes: nothing for DAM 2.
    DeliverReply(dialog, DamAudioReplySlot, CDamAudioTestDlg::kMsgReply, 0xFFFE, 0x95, 1, {0xFF, 0xFF, 0x01});
    // The CAM's answer in the same slot: nothing.
    DeliverReply(dialog, DamAudioReplySlot, CDamAudioTestDlg::kMsgReply, 0xFFFE, 0x95, 5,
                 std::vector<uint8_t>(6, 0xFF));
    // Neither reply ended the wait, and no result was taken from them.
    EXPECT_FALSE(dialog.IsIdle());
    EXPECT_EQ(dialog.Result(1, 0), CDialogBase::ResultUntested);
    dialog.OnTimeout();
    Answer(dialog, kDamAllPassed);  // after the time-out
    EXPECT_EQ(dialog.Result(1, 0), CDialogBase::ResultFail);
    // The late answer carried passed bits for DAM 1, yet its result is untouched: once the wait is
    // over, replies are ignored.
    EXPECT_EQ(dialog.Result(0, 0), CDialogBase::ResultUntested);
}

// Static mode holds a single path on with no pass or fail, and the Start button doubles as Stop.
TEST_F(DamAudioTestDlgTest, StaticModeSwitchesOnePathOnUntilStop) {
    CDamAudioTestDlg dialog(nullptr, m_services);
    Control<QRadioButton>(dialog, "1091").click();
    EXPECT_FALSE(Control<QPushButton>(dialog, "1014").isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "1015").isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1095").isChecked());
    Control<QCheckBox>(dialog, "1121").click();  // path 9
    // The boxes exclude each other in this mode: ticking path 9 clears path 0, which was ticked on
    // entry.
    EXPECT_FALSE(Control<QCheckBox>(dialog, "1095").isChecked());
    Click(dialog, "1013");
    // The last two data bytes are the switch and the path: 01 09 turns path 9 on, and 00 09 below
    // turns it off.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 10 03 00 01 09"}));
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 9)), kResultYellow);
    EXPECT_EQ(Control<QPushButton>(dialog, "1013").text(), QStringLiteral("Stop "));
    Click(dialog, "1013");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 10 03 00 00 09"}));
    EXPECT_EQ(MiddlePixel(Indicator(dialog, 9)), kResultGrey);
    EXPECT_TRUE(Control<QPushButton>(dialog, "1").isEnabled());
}

// Covers four ways out: automatic or static test, each left by reject() or by destroying the
// dialog while the test still runs.
TEST_F(DamAudioTestDlgTest, EveryWayOutEndsTheTestAndGivesSupervisionBack) {
    for (const bool automatic : {true, false}) {
        for (const bool escape : {true, false}) {
            {
                CDamAudioTestDlg dialog(nullptr, m_services);
                if (!automatic) {
                    Control<QRadioButton>(dialog, "1091").click();
                }
                Click(dialog, "1013");
                // Drops the start packet, so the check at the end sees just what leaving the
                // dialog sends.
                m_packets.Take();
                if (escape) {
                    dialog.reject();
                }
            }
            EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
            const std::vector<std::string> calls = m_diag.Calls();
            // Compares totals rather than a fixed list, since it is the balance that matters: a
            // suspend without its resume would leave supervision off.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "suspend"),
                      std::count(calls.begin(), calls.end(), "resume"));
            // An automatic test needs no packet to end. A static one must switch its path off,
            // here path 0, or it would stay on after the dialog is gone.
            EXPECT_EQ(m_packets.Take(), automatic
                                            ? std::vector<std::string>{}
                                            : std::vector<std::string>{"FF FE 00 15 95 10 03 00 00 00"});
        }
    }
}

TEST_F(DamAudioTestDlgTest, ExplainTellsTheCheckedPathsAndRefusesNone) {
    CDamAudioTestDlg dialog(nullptr, m_services);
    // With several paths ticked the dialog first asks which topic to explain.
    m_script.Answer(CSelectTopicDlg::IDD, IDOK);
    Click(dialog, "1000");
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        // setChecked() emits no clicked signal, so the boxes change without running a click
        // handler.
        box->setChecked(false);
    }
    m_script.Box(IDOK);
    Click(dialog, "1000");
    EXPECT_EQ(m_script.Boxes().back(), "Please select a test or tests");
    // One ticked path leaves nothing to choose, so its help opens directly.
    Control<QCheckBox>(dialog, "1096").setChecked(true);
    m_script.Drive(CDiagHelpDlg::IDD, [](QWidget& help) {
        EXPECT_EQ(Control<QLineEdit>(help, "1055").text(), QStringLiteral("Tel. Talk In Test"));
        help.close();
    });
    Click(dialog, "1000");
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(DamAudioTestDlgTest, AdvancedDiagnosticsOpensTheDamTestsWithoutTheCam) {
    CAdvancedDiagDlg advanced(nullptr, m_services);
    m_script.Drive(CDamAudioTestDlg::IDD, [](QWidget& dam) {
        EXPECT_EQ(dam.windowTitle(), QStringLiteral("Local CIC/DAM Audio Tests"));
        dam.close();
    });
    // Returns only after the scripted function has closed the DAM dialog, because that dialog runs
    // modally within the click.
    Click(advanced, "1016");
    EXPECT_EQ(m_script.Pending(), 0U);
}

}  // namespace
