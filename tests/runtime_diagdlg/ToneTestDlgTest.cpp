/*
 * Drives the tone test dialog and the page viewer that explains its tone paths. The dialog takes
 * ToneTestReplySlot as soon as it is built and holds it until it closes, unlike a dialog that
 * enters its slot only while waiting. Start and Stop are the same button, and each click sends one
 * packet with an on or off byte and the path number. What is present on the position, set before a
 * dialog is built, decides which paths can be chosen and whether Explain opens a help topic or an
 * HTML page.
 */
#include <fstream>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTextBrowser>

#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CCamToneExplainDlg.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CToneTestDlg.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

// In the order the tests rely on: the first four follow the second DAM, the last four the third.
constexpr const char* kToneMonitorIds[] = {"1069", "1070", "1071", "1072", "1073", "1074", "1075", "1076"};

class ToneTestDlgTest : public DiagDialogFixture {
protected:
    ToneTestDlgTest() { m_services.tests = &m_tests; }
    ~ToneTestDlgTest() override { EXPECT_EQ(ToneTestReplySlot.GetWindow(), nullptr); }

    // Creates the html folder on first use; create_directories accepts one that already exists.
    // The file is closed on return, ready for the viewer.
    void WritePage(const std::string& name, const std::string& html) {
        std::filesystem::create_directories(m_temp / "program" / "html");
        std::ofstream(m_temp / "program" / "html" / name) << html;
    }
    // Compares the text alone: toPlainText() drops the markup and trimmed() the white space around
    // it.
    static QString Shown(CCamToneExplainDlg& viewer) {
        return Control<QTextBrowser>(viewer, "1393").toPlainText().trimmed();
    }

    CAppDiagTestDialogs m_tests{m_services};
};

TEST_F(ToneTestDlgTest, StartAndStopSendTheToneOfThePathAndLockThePathsMeanwhile) {
    CToneTestDlg dialog(nullptr, m_services);
    EXPECT_EQ(ToneTestReplySlot.GetWindow(), &dialog);
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"stopbus"}));
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1028").isChecked());
    Control<QRadioButton>(dialog, "1067").click();  // Monitor 1 Speaker
    Click(dialog, "1082");
    // Two payload bytes follow the count 02: 01 for on or 00 for off, then the path, which is 4
    // for Monitor 1 Speaker.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 18 02 01 04"}));
    EXPECT_EQ(Control<QPushButton>(dialog, "1082").text(), QStringLiteral("Stop "));
    EXPECT_FALSE(Control<QPushButton>(dialog, "1").isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1028").isEnabled());
    Click(dialog, "1082");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 18 02 00 04"}));
    EXPECT_EQ(Control<QPushButton>(dialog, "1082").text(), QStringLiteral("Start"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "1").isEnabled());
    Click(dialog, "1");
    EXPECT_EQ(ToneTestReplySlot.GetWindow(), nullptr);
    // The tone was already off, so closing sends no further stop.
    EXPECT_TRUE(m_packets.Take().empty());
}

// Stop gives the paths back after the lock of a running tone. It has to apply the DAM rule again,
// or monitors without a DAM would become selectable, hence the start and stop before the checks.
TEST_F(ToneTestDlgTest, MonitorsFollowTheDamsPresentAfterEveryStop) {
    struct SCase {
        bool dam2;
        bool dam3;
    };
    for (const SCase c : {SCase{false, false}, SCase{true, false}, SCase{true, true}}) {
        State().SetDamPresent(0, 1);
        // Indexes count from 0, so 1 is the second DAM and 2 the third.
        State().SetDamPresent(1, c.dam2 ? 1 : 0);
        State().SetDamPresent(2, c.dam3 ? 1 : 0);
        CToneTestDlg dialog(nullptr, m_services);
        Click(dialog, "1082");
        Click(dialog, "1082");
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(Control<QRadioButton>(dialog, kToneMonitorIds[i]).isEnabled(), i < 4 ? c.dam2 : c.dam3)
                << kToneMonitorIds[i];
        }
        EXPECT_TRUE(Control<QRadioButton>(dialog, "1067").isEnabled());
        EXPECT_TRUE(Control<QRadioButton>(dialog, "1066").isEnabled());
        EXPECT_TRUE(Control<QRadioButton>(dialog, "1392").isHidden());
    }
}

TEST_F(ToneTestDlgTest, TelTalkOutIsTheCamsPathNineteenAndPhoneHeadsetIsOffThere) {
    ThePositionRuntime().LocalCicInfo().SetCam(1);
    CToneTestDlg dialog(nullptr, m_services);
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1392").isHidden());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1392").isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1066").isEnabled());
    Control<QRadioButton>(dialog, "1392").click();
    Click(dialog, "1082");
    // Path 19 goes out as hex 13.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 18 02 01 13"}));
    // The stop must not give Phone Headset back while the CAM is present.
    Click(dialog, "1082");
    EXPECT_FALSE(Control<QRadioButton>(dialog, "1066").isEnabled());
}

TEST_F(ToneTestDlgTest, EveryWayOutStopsThePlayingToneAndEmptiesTheSlot) {
    // The last way does nothing itself, which leaves the stop to the destructor.
    const std::vector<std::function<void(CToneTestDlg&)>> ways{
        [](CToneTestDlg& d) { d.reject(); },  // Escape
        [](CToneTestDlg& d) {                 // the close box
            d.show();
            d.close();
        },
        [](CToneTestDlg&) {},  // the dialog goes with its owner
    };
    for (const auto& way : ways) {
        {
            // The inner scope ends the dialog before the checks. Exactly one stop is expected for
            // each way, so the destructor must not repeat the one that reject() or close() has
            // sent.
            CToneTestDlg dialog(nullptr, m_services);
            Click(dialog, "1082");
            m_packets.Take();
            way(dialog);
        }
        EXPECT_EQ(ToneTestReplySlot.GetWindow(), nullptr);
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"FF FE 00 15 95 18 02 00 00"}));
    }
}

TEST_F(ToneTestDlgTest, ExplainOpensTheHelpTopicOrWithTheCamThePathsPage) {
    {
        CToneTestDlg dialog(nullptr, m_services);
        Control<QRadioButton>(dialog, "1067").click();  // Monitor 1: topic 9
        m_script.Drive(CDiagHelpDlg::IDD, [](QWidget& help) {
            EXPECT_EQ(Control<QLineEdit>(help, "1055").text().toStdString(),
                      CDiagHelpDlg::TopicCaption(9, {}));
            help.close();
        });
        Click(dialog, "1000");
    }
    // Set before the second dialog is built. With the CAM present the same button opens the page
    // of the selected path instead of a help topic.
    ThePositionRuntime().LocalCicInfo().SetCam(1);
    WritePage("Cam_Monitor_4_Tone.html", "<p>Monitor four</p>");
    CToneTestDlg dialog(nullptr, m_services);
    Control<QRadioButton>(dialog, "1070").click();
    m_script.Drive(CCamToneExplainDlg::IDD, [](QWidget& viewer) {
        // The script hands over a plain QWidget; the dialog id it was registered for makes the
        // cast valid.
        EXPECT_EQ(Shown(static_cast<CCamToneExplainDlg&>(viewer)), QStringLiteral("Monitor four"));
        viewer.close();
    });
    Click(dialog, "1000");
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(ToneTestDlgTest, TheViewerShowsOnlyPagesInsideTheHtmlFolder) {
    WritePage("Cam_Headset_Mic.html", "<p>Headset</p>");
    // The file really exists, so an empty viewer means that the page was refused and not merely
    // missing. WritePage() has to run first, as the link goes into the folder it creates.
    std::ofstream(m_temp / "program" / "secret.html") << "<p>Secret</p>";
    std::filesystem::create_symlink(m_temp / "program" / "secret.html",
                                    m_temp / "program" / "html" / "Linked.html");
    struct SCase {
        std::string page;
        QString shown;
    };
    // The first page differs from its file in case only and is still found. The last is an
    // absolute path, which would replace the folder altogether if joined to it with the path
    // operator.
    for (const SCase& c : {SCase{"cam_headset_mic.html", QStringLiteral("Headset")}, SCase{"", {}},
                           SCase{"Missing.html", {}}, SCase{"../secret.html", {}}, SCase{"Linked.html", {}},
                           SCase{(m_temp / "program" / "secret.html").string(), {}}}) {
        CCamToneExplainDlg viewer(nullptr, c.page);
        EXPECT_EQ(Shown(viewer), c.shown) << c.page;
    }
    // Built from a path number, the viewer looks up the page name itself. Path 3 has no page, 19
    // has one, and 20 is out of range and gives an empty name.
    CCamToneExplainDlg phoneHeadset(nullptr, 3);
    EXPECT_EQ(phoneHeadset.Page(), "");
    CCamToneExplainDlg outside(nullptr, 20);
    EXPECT_EQ(outside.Page(), "");
    EXPECT_EQ(CCamToneExplainDlg(nullptr, 19).Page(), "Cam_Tel_Talk_Out_Tone.html");
}

TEST_F(ToneTestDlgTest, AdvancedDiagnosticsOpensTheToneTests) {
    CAdvancedDiagDlg advanced(nullptr, m_services);
    m_script.Drive(CToneTestDlg::IDD, [](QWidget& tones) {
        EXPECT_EQ(tones.windowTitle(), QStringLiteral("Tone Tests"));
        Click(tones, "1082");
        tones.close();
    });
    Click(advanced, "1012");
    EXPECT_EQ(m_script.Pending(), 0U);
    // The start and the stop of path 0, the one checked when the dialog opens; the stop comes from
    // closing while the tone plays.
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"FF FE 00 15 95 18 02 01 00", "FF FE 00 15 95 18 02 00 00"}));
}

}  // namespace
