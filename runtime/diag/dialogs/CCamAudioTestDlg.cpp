/*
 * Runs audio path tests on the local CAM and shows each path's outcome on a lamp. The Start button
 * both begins and ends a test, with m_running telling which. An automatic run suspends
 * supervision, attaches to the reply slot, starts the timer and sends one request; the reply or
 * the timeout then ends it. A static run only switches one path on and waits for the operator. The
 * results of the last automatic run stay in m_tested and m_passed, from which the failure summary
 * is made.
 */
#include "runtime/diag/dialogs/CCamAudioTestDlg.h"

#include <algorithm>

#include <QButtonGroup>

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/dialogs/CCamExplainSelectDlg.h"
#include "runtime/diag/dialogs/CCamToneExplainDlg.h"
#include "runtime/diag/dialogs/CiLedRoundX.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/ParentedDialog.h"

namespace {

// The check boxes of the paths stand in columns of this many.
constexpr int kCamPathsPerColumn = 13;
constexpr const char* kHelpPage = "Cam_Audio_Test_Dialog_Help.html";

CiLedRoundX* AddLamp(QWidget* dialog, const CDialogUnits& units, const char* id, int x, int y) {
    auto* lamp = AddControl<CiLedRoundX>(dialog, id);
    units.Place(*lamp, x, y, 10, 10);
    return lamp;
}

}  // namespace

CCamAudioTestDlg::CCamAudioTestDlg(QWidget* parent, const CDiagDialogServices& services)
    : CReplyTestDlg(IDD, parent, services, DamAudioReplySlot, kMsgReply, kReplyWaitMs) {
    setWindowTitle(QStringLiteral("CAM Audio Tests"));
    const CDialogUnits units(8);
    units.SetUp(*this, 380, 236);
    AddTestGroup(this, units, "IDC_PATHS", "Audio Paths", 7, 4, 366, 160);
    for (int path = 0; path < kPathCount; ++path) {
        const CamPathEntry& entry = CamPathEntry::kPaths[static_cast<size_t>(path)];
        // Paths fill a column downwards before the next one starts: path 20 lands in column 1, row
        // 7, so at x 134, y 93. The 38 paths take columns of 13, 13 and 12.
        const int x = 14 + 120 * (path / kCamPathsPerColumn);
        const int y = 16 + 11 * (path % kCamPathsPerColumn);
        m_checks[static_cast<size_t>(path)] =
            AddTestCheck(this, units, entry.checkId, entry.checkCaption, x, y, 90);
        m_lamps[static_cast<size_t>(path)] = AddLamp(this, units, entry.ledId, x + 94, y);
        // clicked comes only from the operator, not from setChecked, so the code can change the
        // boxes without running OnPathClicked.
        connect(m_checks[static_cast<size_t>(path)], &QCheckBox::clicked, this,
                [this, path] { OnPathClicked(path); });
    }
    struct SLegend {
        const char* id;
        const char* caption;
        bool on;
        COLORREF colour;
        int x;
    };
    for (const SLegend& legend :
         {SLegend{"1384", "= Passed", true, kGreen, 14}, SLegend{"1387", "= Failed", true, kRed, 94},
          SLegend{"1391", "= Test In Progress", true, kYellow, 174},
          SLegend{"1390", "= Not Tested", false, kGreen, 284}}) {
        // The legend lamps stay out of m_lamps, so no test or mode change alters them.
        CiLedRoundX* lamp = AddLamp(this, units, legend.id, legend.x, 168);
        lamp->SetLedOn(legend.on);
        lamp->SetLedColor(legend.colour);
        AddTestText(this, units, (std::string("IDC_LEGEND_") + legend.id).c_str(), legend.caption,
                    legend.x + 13, 169, 80);
    }
    AddTestGroup(this, units, "IDC_TEST_MODE", "Test Mode", 7, 182, 70, 40);
    m_auto = AddTestRadio(this, units, "1383", "Auto", 14, 194, 56);
    m_static = AddTestRadio(this, units, "1294", "Static", 14, 206, 56);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_auto);
    modes->addButton(m_static);
    m_start = AddTestButton(this, units, "1385", "Start", 90, 188, 56);
    m_selectAll = AddTestButton(this, units, "1053", "Unselect All", 150, 188, 56);
    m_failures = AddTestButton(this, units, "1389", "Indicated Failures", 210, 188, 70);
    m_explain = AddTestButton(this, units, "1388", "Explain", 90, 208, 56);
    m_help = AddTestButton(this, units, "1386", "Help", 150, 208, 56);
    m_ok = AddTestButton(this, units, "1", "OK", 210, 208, 70);
    m_ok->setDefault(true);
    connect(m_auto, &QRadioButton::clicked, this, [this] { SetAutomatic(true); });
    connect(m_static, &QRadioButton::clicked, this, [this] { SetAutomatic(false); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(m_failures, &QPushButton::clicked, this, [this] { OnIndicatedFailures(); });
    connect(m_explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(m_help, &QPushButton::clicked, this, [this] { CCamToneExplainDlg::RunForPage(this, kHelpPage); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    // Every box starts checked to agree with the "Unselect All" caption, which OnSelectAll reads
    // as its state.
    for (QCheckBox* check : m_checks) {
        check->setChecked(true);
    }
    // Agrees with m_automatic's initial true; setChecked does not emit clicked, so SetAutomatic
    // does not run here.
    m_auto->setChecked(true);
    m_failures->setEnabled(false);
}

// Covers a dialog destroyed in the middle of a test; after a normal end StopTest finds m_running
// false and sends nothing.
CCamAudioTestDlg::~CCamAudioTestDlg() {
    StopTest();
}

int CCamAudioTestDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "CAM Audio Tests", IDOK, [&] {
        CParentedDialog<CCamAudioTestDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

void CCamAudioTestDlg::ShowLamp(int path, bool on, COLORREF colour) {
    Lamp(path).SetLedColor(colour);
    Lamp(path).SetLedOn(on);
}

// The button's caption is the only record of which way it goes next; single clicks on the boxes do
// not change it. The old results are dropped too, so the failure summary needs a new full run.
void CCamAudioTestDlg::OnSelectAll() {
    const bool unselect = m_selectAll->text() == QStringLiteral("Unselect All");
    for (int path = 0; path < kPathCount; ++path) {
        m_checks[static_cast<size_t>(path)]->setChecked(!unselect);
        m_tested[static_cast<size_t>(path)] = false;
        ShowLamp(path, false, kGreen);
    }
    m_selectAll->setText(unselect ? QStringLiteral("Select All") : QStringLiteral("Unselect All"));
}

// Choosing the mode already in force still puts the lamps out, but leaves the boxes alone. A real
// change to static keeps just path 0 checked, because static mode tests one path; going back to
// automatic does not restore the earlier choice.
void CCamAudioTestDlg::SetAutomatic(bool automatic) {
    const bool changed = m_automatic != automatic;
    m_automatic = automatic;
    m_failures->setEnabled(false);
    for (CiLedRoundX* lamp : m_lamps) {
        lamp->SetLedOn(false);
    }
    if (!automatic && changed) {
        for (QCheckBox* check : m_checks) {
            check->setChecked(false);
        }
        m_checks[0]->setChecked(true);
    }
}

// In static mode the boxes act like radio buttons. The clicked one is checked again after the
// sweep, so clicking the checked path cannot leave none chosen.
void CCamAudioTestDlg::OnPathClicked(int path) {
    if (m_automatic) {
        return;
    }
    for (QCheckBox* check : m_checks) {
        check->setChecked(false);
    }
    m_checks[static_cast<size_t>(path)]->setChecked(true);
}

// m_start is left out on purpose of the loop: it must stay usable as "Stop" while the rest is
// disabled. m_failures is included, so a caller that wants it off must disable it afterwards.
void CCamAudioTestDlg::EnableControls(bool enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_auto, m_static, m_selectAll, m_explain, m_help,
                                                            m_ok, m_failures}) {
        control->setEnabled(enable);
    }
    for (QCheckBox* check : m_checks) {
        check->setEnabled(enable);
    }
}

// The two data bytes are the path and the switch: path 5 on goes out as 5, 1 and off as 5, 0.
void CCamAudioTestDlg::SendStatic(int path, bool on) {
    m_services.Send(OwnCardPacket(kAddrLocalCic, CardOp::DamAudioTest, CardSub::DamAudioTest::CamStatic,
                                  {static_cast<uint8_t>(path), static_cast<uint8_t>(on ? 1 : 0)}));
}

std::vector<std::pair<std::string, std::string>> CCamAudioTestDlg::CheckedPages() const {
    std::vector<std::pair<std::string, std::string>> pages;
    for (int path = 0; path < kPathCount; ++path) {
        if (IsChecked(path)) {
            const CamPathEntry& entry = CamPathEntry::kPaths[static_cast<size_t>(path)];
            pages.emplace_back(entry.caption, entry.page);
        }
    }
    return pages;
}

void CCamAudioTestDlg::OnStart() {
    // The boxes were disabled during the run, so those checked now are the ones whose lamps were
    // lit at the start.
    if (m_running) {
        for (int path = 0; path < kPathCount; ++path) {
            if (IsChecked(path)) {
                ShowLamp(path, false, kGreen);
            }
        }
        StopTest();
        EnableControls(true);
        m_start->setText(QStringLiteral("Start"));
        return;
    }
    const auto checked =
        std::count_if(m_checks.begin(), m_checks.end(), [](const QCheckBox* c) { return c->isChecked(); });
    if (checked == 0) {
        CMessageBox::Show("Please select at least one audio test first.", kDiagMessageCaption);
        return;
    }
    // Select All can check every box in static mode as well, so the single choice has to be tested
    // here.
    if (!m_automatic && checked > 1) {
        CMessageBox::Show("Please select a single test path for static mode testing", kDiagMessageCaption);
        return;
    }
    EnableControls(false);
    // Only an automatic test suspends supervision; a static one leaves it running.
    if (m_automatic) {
        m_hold.Suspend();
    }
    // Clearing m_tested for every path means results do not add up over several partial runs: only
    // one run with all paths can satisfy OnIndicatedFailures.
    for (int path = 0; path < kPathCount; ++path) {
        ShowLamp(path, IsChecked(path), IsChecked(path) ? kYellow : kGreen);
        m_tested[static_cast<size_t>(path)] = false;
    }
    m_start->setText(QStringLiteral("Stop"));
    // Set before anything is sent, since OnReply ignores an answer while this is false.
    m_running = true;
    if (!m_automatic) {
        // The checks above leave exactly one checked box, so the search cannot reach the end and
        // the difference is its path number. It is kept so that StopTest switches off the same
        // path.
        m_staticPath = static_cast<int>(std::find_if(m_checks.begin(), m_checks.end(),
                                                     [](const QCheckBox* c) { return c->isChecked(); }) -
                                        m_checks.begin());
        SendStatic(m_staticPath, true);
        return;
    }
    CCardPacket request =
        OwnCardPacket(kAddrLocalCic, CardOp::DamAudioTest, CardSub::DamAudioTest::CamAutomatic,
                      static_cast<uint16_t>(kPathCount));
    // One flag per path, in path order: with only paths 0 and 2 checked the data begins 1, 0, 1,
    // 0.
    for (int path = 0; path < kPathCount; ++path) {
        request.PutByte(static_cast<size_t>(path), IsChecked(path) ? 1 : 0);
    }
    // Registered before the request goes: the CAM's answer can come back
    // before the send returns, and would otherwise be told to nobody.
    m_hold.Attach();
    // Started ahead of the send so that a quick reply finds a running timer to stop.
    m_timer.start();
    m_services.Send(request);
    m_services.Diagnostics().StopAudioBusTest();
}

// Ends a running test of either mode and does nothing otherwise, so several ways out may call it.
// The buttons and the Start caption are left to the caller.
void CCamAudioTestDlg::StopTest() {
    if (!m_running) {
        return;
    }
    m_running = false;
    if (m_automatic) {
        m_timer.stop();
        // An automatic test is stopped with the static message too, as path 0 off.
        SendStatic(0, false);
    } else {
        // The path that was switched on goes off again.
        SendStatic(m_staticPath, false);
    }
    // Stopping an automatic test gives supervision back too.
    m_hold.Release();
}

void CCamAudioTestDlg::OnReply() {
    // Drops an answer that comes after a stop or timeout, and any that comes during a static test.
    if (!m_running || !m_automatic) {
        return;
    }
    std::array<uint8_t, CDiagReplySlot::kMaxPacket> packet{};
    const size_t size = DamAudioReplySlot.GetPacket(packet);
    // Only the CAM's whole answer tells every path's result.
    if (size < kReplySize || CardPacket::Length(packet) < 2 * kPathCount ||
        CardPacket::Opcode(packet) != CardOp::DamAudioTest ||
        CardPacket::SubType(packet) != CardSub::DamAudioTest::CamReply) {
        // The timer is still running, so a wrong or short packet does not end the wait: a proper
        // answer may still follow, or OnTimeout closes the run.
        return;
    }
    m_timer.stop();
    m_hold.Release();
    for (int path = 0; path < kPathCount; ++path) {
        // Each path has two bytes after the header: path 3 has its tested byte at offset 6 and its
        // passed byte at 7.
        const auto at = CardPacket::kHeaderSize + 2 * static_cast<size_t>(path);
        if (packet[at] != 1) {
            // A path not reported as tested keeps m_tested false and the lamp OnStart gave it.
            continue;
        }
        const bool passed = packet[at + 1] == 1;
        m_tested[static_cast<size_t>(path)] = true;
        m_passed[static_cast<size_t>(path)] = passed;
        ShowLamp(path, true, passed ? kGreen : kRed);
    }
    // This also enables "Indicated Failures", which refuses by itself if some path went untested.
    EnableControls(true);
    m_running = false;
    m_start->setText(QStringLiteral("Start"));
}

// The checked paths turn red, but m_tested stays false: silence is shown as a failure without
// counting as a result.
void CCamAudioTestDlg::OnTimeout() {
    if (!m_running) {
        return;
    }
    m_timer.stop();
    for (int path = 0; path < kPathCount; ++path) {
        if (IsChecked(path)) {
            m_passed[static_cast<size_t>(path)] = false;
            ShowLamp(path, true, kRed);
        }
    }
    EnableControls(true);
    // Has to follow EnableControls, which has just enabled this button with the others.
    m_failures->setEnabled(false);
    m_hold.Release();
    m_running = false;
    m_start->setText(QStringLiteral("Start"));
}

void CCamAudioTestDlg::OnIndicatedFailures() {
    // The summary draws on m_passed for all 38 paths, and an untested path's entry there may be
    // left from an earlier run.
    if (!std::all_of(m_tested.begin(), m_tested.end(), [](bool tested) { return tested; })) {
        CMessageBox::Show("All tests must be performed in order to determine indicated failures",
                          kDiagMessageCaption);
        return;
    }
    CMessageBox::Show(CamPathEntry::IndicatedFailures(m_passed), kDiagMessageCaption);
}

void CCamAudioTestDlg::OnExplain() {
    const std::vector<std::pair<std::string, std::string>> pages = CheckedPages();
    if (pages.empty()) {
        CMessageBox::Show("Please select a test first", kDiagMessageCaption);
    } else if (pages.size() == 1) {
        // With a single checked path there is nothing to choose, so its page opens directly.
        CCamToneExplainDlg::RunForPage(this, pages.front().second);
    } else if (const std::string page = CCamExplainSelectDlg::Run(this, pages); !page.empty()) {
        // An empty page means the choice was cancelled, and nothing opens.
        CCamToneExplainDlg::RunForPage(this, page);
    }
}

// The test is stopped first, and then the base class does its own part of the ending.
void CCamAudioTestDlg::EndWait() {
    StopTest();
    CReplyTestDlg::EndWait();
}
