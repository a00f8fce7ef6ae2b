/*
 * Drives the CAM audio test dialog through scripted button clicks and judges it by the packets it
 * sends, the supervision calls it makes and the colours its lamps show. Replies reach it as bytes
 * stored in DamAudioReplySlot plus a posted window message. DeliverReply posts straight to the
 * dialog, while StoreAndTell posts only to the window the slot knows. Answers to message boxes and
 * child dialogs are queued in m_script before the click that opens them. When each test ends, the
 * fixture's destructor checks that the slot has no window left and that suspends and resumes
 * balance.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CCamAudioTestDlg.h"
#include "runtime/diag/dialogs/CCamExplainSelectDlg.h"
#include "runtime/diag/dialogs/CCamToneExplainDlg.h"
#include "runtime/diag/dialogs/CiLedRoundX.h"
#include "tests/runtime_diagdlg/CardTestUtil.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

using CamPassed = std::array<bool, CamPathEntry::kCount>;

// Every path passed but the given ones.
CamPassed CamFailing(std::initializer_list<int> failed) {
    // Each number indexes the array unchecked, so it must lie from 0 to kCount - 1. A number given
    // twice just clears the same entry again.
    CamPassed passed;
    passed.fill(true);
    for (int path : failed) {
        passed[static_cast<size_t>(path)] = false;
    }
    return passed;
}

// The check flags of an automatic request, as hex text.
std::string CamFlags(std::initializer_list<int> checked) {
    // Each path gives one byte with a leading space, so the text can be appended directly to a
    // packet header. With {2, 30} the third and the thirty-first byte are 01 and the rest are 00.
    std::string bytes;
    for (int path = 0; path < CamPathEntry::kCount; ++path) {
        bytes += std::find(checked.begin(), checked.end(), path) != checked.end() ? " 01" : " 00";
    }
    return bytes;
}

std::string CamAllOnes() {
    std::string bytes;
    for (int i = 0; i < CamPathEntry::kCount; ++i) {
        bytes += " 01";
    }
    return bytes;
}

class CamAudioTestDlgTest : public DiagDialogFixture {
protected:
    CamAudioTestDlgTest() {
        m_services.tests = &m_tests;
        ThePositionRuntime().LocalCicInfo().SetCam(1);
    }
    ~CamAudioTestDlgTest() override {
        // Runs after the test body, when its local dialogs are already destroyed, so a dialog that
        // leaves its window registered fails here. The counts also catch a suspend without a
        // resume, and hold as 0 = 0 for tests that suspend nothing.
        EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
        const std::vector<std::string> calls = m_diag.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "suspend"),
                  std::count(calls.begin(), calls.end(), "resume"));
    }

    // The CAM's answer: every path tested, passed as given.
    static void Answer(CCamAudioTestDlg& dialog, const CamPassed& passed,
                       size_t paths = CamPathEntry::kCount) {
        // Two bytes per path: first the tested mark, then the result. `paths` may be lowered to
        // build a short answer but must not exceed kCount, because `passed` is indexed by it.
        std::vector<uint8_t> payload;
        for (size_t path = 0; path < paths; ++path) {
            payload.push_back(1);
            payload.push_back(passed[path] ? 1 : 0);
        }
        DeliverReply(dialog, DamAudioReplySlot, CCamAudioTestDlg::kMsgReply, 0xFFFE, 0x95, 5, payload);
    }
    static CiLedRoundX& Lamp(QWidget& dialog, int path) {
        return Control<CiLedRoundX>(dialog, CamPathEntry::kPaths[static_cast<size_t>(path)].ledId);
    }
    // Sets every box, so earlier choices are cleared too. setChecked does not emit clicked, so
    // handlers bound to a user's click do not run.
    static void CheckOnly(QWidget& dialog, std::initializer_list<int> paths) {
        for (int path = 0; path < CamPathEntry::kCount; ++path) {
            Control<QCheckBox>(dialog, CamPathEntry::kPaths[static_cast<size_t>(path)].checkId)
                .setChecked(std::find(paths.begin(), paths.end(), path) != paths.end());
        }
    }

    CAppDiagTestDialogs m_tests{m_services};
};

TEST_F(CamAudioTestDlgTest, IndicatedFailuresTryThePatternsThenTheSteps) {
    struct SCase {
        std::initializer_list<int> failed;
        const char* text;
    };
    // The failed paths are matched as a whole set: {5} names U18, but {5, 6} names U13 and U18.
    // Adding path 8 to the U14 set leaves no match, although the smaller sets are still contained
    // in it. The row that repeats 1 and 2 gives the same array as the U14 row.
    const SCase cases[] = {
        {{}, "All tests passed, no indicated failures"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 9, 14}, "Indicated IC Failure(s) = U14"},
        {{28, 30, 31, 33, 35, 36}, "Indicated IC Failure(s) = U26"},
        {{0, 4}, "Indicated IC Failure(s) = U9"},
        {{37}, "Indicated IC Failure(s) = U27"},
        {{5, 6}, "Indicated IC Failure(s) = U13, U18"},
        {{5}, "Indicated IC Failure(s) = U18"},
        {{9}, "Indicated IC Failure(s) = U10"},
        {{19}, "Indicated IC Failure(s) = U11"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 9, 14, 1, 2}, "Indicated IC Failure(s) = U14"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 9, 14, 8}, "No indicated failure matches found"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CamPathEntry::IndicatedFailures(CamFailing(c.failed)), c.text);
    }
    // The empty braces make every entry false, so 37 of the 38 paths fail here.
    CamPassed allButOne{};
    allButOne[20] = true;
    EXPECT_EQ(CamPathEntry::IndicatedFailures(allButOne), "No indicated failure matches found");
}

TEST_F(CamAudioTestDlgTest, AnAutomaticTestLightsThePathsAndNamesTheCircuits) {
    CCamAudioTestDlg dialog(nullptr, m_services);
    // Building the dialog must neither send a packet nor claim the slot; both happen only on the
    // start click.
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
    EXPECT_EQ(Control<QPushButton>(dialog, "1053").text(), QStringLiteral("Unselect All"));
    EXPECT_FALSE(Control<QPushButton>(dialog, "1389").isEnabled());
    EXPECT_EQ(MiddlePixel(Control<CiLedRoundX>(dialog, "1384")), kResultGreen);
    EXPECT_EQ(MiddlePixel(Control<CiLedRoundX>(dialog, "1387")), kResultRed);
    EXPECT_EQ(MiddlePixel(Control<CiLedRoundX>(dialog, "1391")), kResultYellow);

    Click(dialog, "1385");
    // The length byte 26 is hex for 38, one flag per path. All are 01 because the boxes start out
    // checked.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 20 26" + CamAllOnes()}));
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"suspend", "stopbus"}));
    EXPECT_EQ(DamAudioReplySlot.GetWindow(), &dialog);
    EXPECT_EQ(MiddlePixel(Lamp(dialog, 5)), kResultYellow);
    EXPECT_EQ(Control<QPushButton>(dialog, "1385").text(), QStringLiteral("Stop"));
    EXPECT_FALSE(Control<QPushButton>(dialog, "1").isEnabled());

    // 7 header bytes plus 37 * 2 payload bytes make 81, where a full answer has 83. The short one
    // must leave the test running, so that the full one after it still counts.
    Answer(dialog, CamFailing({0, 1, 2, 3, 4, 5, 6, 7, 9, 14}), 37);  // 81 bytes: short
    EXPECT_TRUE(dialog.IsRunning());
    Answer(dialog, CamFailing({0, 1, 2, 3, 4, 5, 6, 7, 9, 14}));
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
    EXPECT_EQ(MiddlePixel(Lamp(dialog, 5)), kResultRed);
    EXPECT_EQ(MiddlePixel(Lamp(dialog, 8)), kResultGreen);
    EXPECT_TRUE(Control<QPushButton>(dialog, "1389").isEnabled());
    m_script.Box(IDOK);
    Click(dialog, "1389");
    EXPECT_EQ(m_script.Boxes().back(), "Indicated IC Failure(s) = U14");
}

// The CAM may answer before the dialog's send has returned: the dialog is
// told of that answer all the same.
TEST_F(CamAudioTestDlgTest, AnAnswerThatComesBeforeTheSendReturnsIsNotLost) {
    CCamAudioTestDlg dialog(nullptr, m_services);
    // This runs inside the send. StoreAndTell posts only to a registered window, so the test
    // passes only if the dialog claims the slot before it sends.
    m_packets.AnswerWith([](const CCardPacket&) {
        std::vector<uint8_t> payload;
        for (size_t path = 0; path < CamPathEntry::kCount; ++path) {
            payload.insert(payload.end(), {1, path == 5 ? uint8_t{0} : uint8_t{1}});
        }
        StoreAndTell(DamAudioReplySlot, CCamAudioTestDlg::kMsgReply, 0xFFFE, 0x95, 5, payload);
    });
    Click(dialog, "1385");
    m_packets.AnswerWith({});
    // The message was only queued during the click, so it has to be delivered by hand before the
    // results can be checked.
    QCoreApplication::sendPostedEvents(&dialog);
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(MiddlePixel(Lamp(dialog, 5)), kResultRed);
    EXPECT_EQ(MiddlePixel(Lamp(dialog, 8)), kResultGreen);
}

TEST_F(CamAudioTestDlgTest, WithoutAnAnswerTheCheckedPathsFailAndStopGivesSupervisionBack) {
    CCamAudioTestDlg dialog(nullptr, m_services);
    CheckOnly(dialog, {2, 30});
    Click(dialog, "1385");
    // Called directly, so the test need not wait for a real timer.
    dialog.OnTimeout();
    EXPECT_EQ(MiddlePixel(Lamp(dialog, 30)), kResultRed);
    EXPECT_FALSE(Lamp(dialog, 3).IsLedOn());
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    m_script.Box(IDOK);
    Click(dialog, "1389");
    // Discards the box answer if the click did not use it, so that it cannot answer a later box.
    m_script.DropPending();

    m_packets.Take();
    Click(dialog, "1385");
    Click(dialog, "1385");  // Stop
    // The same button starts and then stops, giving one request for paths 2 and 30 and one
    // switch-off packet. The lamps then go dark instead of turning red.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 20 26" + CamFlags({2, 30}),
                                                          "FF FE 00 15 95 30 02 00 00"}));
    EXPECT_EQ(m_diag.Calls().back(), "resume");
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_FALSE(Lamp(dialog, 2).IsLedOn());
    EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
}

TEST_F(CamAudioTestDlgTest, StaticModeSwitchesOnePathAndEveryWayOutSwitchesItOff) {
    {
        CCamAudioTestDlg dialog(nullptr, m_services);
        Control<QRadioButton>(dialog, "1294").click();
        EXPECT_TRUE(Control<QCheckBox>(dialog, "1008").isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, "1010").isChecked());
        Control<QCheckBox>(dialog, "1012").click();  // path 9
        EXPECT_FALSE(Control<QCheckBox>(dialog, "1008").isChecked());
        // setChecked bypasses the click handling that keeps a single box checked, which is how two
        // paths come to be selected at once.
        Control<QCheckBox>(dialog, "1008").setChecked(true);
        m_script.Box(IDOK);
        Click(dialog, "1385");
        EXPECT_EQ(m_script.Boxes().back(), "Please select a single test path for static mode testing");
        Control<QCheckBox>(dialog, "1008").setChecked(false);
        Click(dialog, "1385");
        // The payload is the path, 09, then 01 for on; closing sends the same path with 00. Unlike
        // the automatic test, static mode leaves supervision alone.
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 30 02 09 01"}));
        EXPECT_EQ(MiddlePixel(Lamp(dialog, 9)), kResultYellow);
        EXPECT_TRUE(m_diag.Calls().empty());
        dialog.show();
        dialog.close();
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 30 02 09 00"}));
    }
    // The first pass leaves through reject, the second only through the destructor. The inner
    // scope ends before the check, so the single expected packet also shows that destruction after
    // reject does not send a second one.
    for (const bool escape : {true, false}) {
        {
            CCamAudioTestDlg dialog(nullptr, m_services);
            Click(dialog, "1385");
            m_packets.Take();
            if (escape) {
                dialog.reject();
            }
        }
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 30 02 00 00"}));
        EXPECT_EQ(m_diag.Calls().back(), "resume");
    }
}

TEST_F(CamAudioTestDlgTest, ExplainListsTheCheckedPathsAndShowsTheChosenPage) {
    CCamAudioTestDlg dialog(nullptr, m_services);
    CheckOnly(dialog, {});
    m_script.Box(IDOK);
    Click(dialog, "1388");
    EXPECT_EQ(m_script.Boxes().back(), "Please select a test first");
    CheckOnly(dialog, {3, 20});
    // The callback runs once the selection dialog opens during the click below. The viewer's
    // script is queued inside it, before the accepting click that opens the viewer.
    m_script.Drive(CCamExplainSelectDlg::IDD, [this](QWidget& select) {
        auto& list = Control<QListWidget>(select, "1004");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text(), QStringLiteral("CAM Tel Talk Out"));
        EXPECT_EQ(list.item(1)->text(), QStringLiteral("CAM Monitor 4 Speaker Minus"));
        m_script.Box(IDOK);
        Click(select, "1");  // no row chosen: it stays
        EXPECT_TRUE(select.isVisible());
        // Rows follow path order, so row 1 is path 20, and its page name is the list text with
        // underscores for spaces.
        list.setCurrentRow(1);
        m_script.Drive(CCamToneExplainDlg::IDD, [](QWidget& viewer) {
            EXPECT_EQ(static_cast<CCamToneExplainDlg&>(viewer).Page(), "Cam_Monitor_4_Speaker_Minus.html");
            viewer.close();
        });
        Click(select, "1");
    });
    Click(dialog, "1388");
    EXPECT_EQ(m_script.Boxes().back(), "Please select an audio path from the list first.");
    // With a single path checked the page opens directly, with no selection dialog in between.
    CheckOnly(dialog, {13});
    m_script.Drive(CCamToneExplainDlg::IDD, [](QWidget& viewer) {
        EXPECT_EQ(static_cast<CCamToneExplainDlg&>(viewer).Page(), "Cam_Select_Speaker_Minus.html");
        viewer.close();
    });
    Click(dialog, "1388");
    // Nothing left pending proves that the viewer really opened; otherwise the checks inside its
    // callback would be skipped unnoticed.
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(CamAudioTestDlgTest, AdvancedDiagnosticsOpensTheCamTestsWithTheCam) {
    CAdvancedDiagDlg advanced(nullptr, m_services);
    m_script.Drive(CCamAudioTestDlg::IDD, [](QWidget& cam) {
        EXPECT_EQ(cam.windowTitle(), QStringLiteral("CAM Audio Tests"));
        cam.close();
    });
    // The click must open the CAM dialog, whose callback closes it again; an unused script would
    // show up as pending.
    Click(advanced, "1016");
    EXPECT_EQ(m_script.Pending(), 0U);
}

}  // namespace
