/*
 * Tests the audio paths of one DAM at a time through the local CIC and keeps a selection and a
 * result per DAM and path. The boxes and indicators show the chosen DAM alone, refreshed by
 * ShowChecks and Repaint. OnStart sends an automatic request, which ends in OnReply or OnTimeout,
 * or a static one, which lasts until EndStatic or EndWait switches the path off. m_idle is false
 * while either runs. The controls for DAM, path and mode are disabled meanwhile, so an answer is
 * booked to the DAM that was asked.
 */
#include "runtime/diag/dialogs/CDamAudioTestDlg.h"

#include <algorithm>
#include <vector>

#include <QButtonGroup>

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CIndicatedFailuresDlg.h"
#include "runtime/diag/dialogs/CSelectTopicDlg.h"
#include "runtime/diag/dialogs/DamFailurePattern.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/ParentedDialog.h"

namespace {

// The check boxes of the paths stand in columns of this many.
constexpr int kDamPathsPerColumn = 9;

}  // namespace

// The position in this table is the path number: it is the bit in the automatic masks, the path
// byte of a static request and the index into the results. Moving an entry would therefore test
// one path and show another. "Tel. Talk In Test" at index 1 is bit 1, mask 0x02. The control ids
// follow no such order, so they are looked up here and not computed.
const std::array<CDamAudioTestDlg::SPath, CDamAudioTestDlg::kPathCount> CDamAudioTestDlg::kPaths{{
    {"1095", "CIC TDM Bus Test", "1097", 301},
    {"1096", "Tel. Talk In Test", "1098", 302},
    {"1100", "Select Speaker ", "1099", 303},
    {"1115", "Sel. Record Path #1", "1101", 304},
    {"1116", "Sel. Audio To Headset", "1102", 305},
    {"1117", "Sel. Record Path #2", "1103", 306},
    {"1118", "Headset Mic. Path", "1104", 307},
    {"1119", "Dynamic Mic. Path", "1105", 308},
    {"1120", "Headset Mic. To Tel. Out", "1106", 309},
    {"1121", "Monitor 1 Audio Path", "1107", 310},
    {"1122", "Headset Mic. To Rec.", "1108", 311},
    {"1064", "Unselect Speaker", "1109", 312},
    {"1125", "Unselect To Rec.", "1110", 313},
    {"1124", "Unsel. To Tel. Headset", "1111", 314},
    {"1068", "Monitor 2 Audio Path", "1112", 315},
    {"1127", "Phone Patch", "1113", 316},
    {"1128", "Tel. In To Tel. Headset", "1114", 317},
}};

// Builds the controls first, then fills the selection and results, and shows them last, since
// ShowChecks and Repaint need both. The handlers hang on clicked, which setChecked does not emit,
// so presetting the buttons here runs none of them.
CDamAudioTestDlg::CDamAudioTestDlg(QWidget* parent, const CDiagDialogServices& services)
    : CReplyTestDlg(IDD, parent, services, DamAudioReplySlot, kMsgReply, kDamReplyWaitMs) {
    setWindowTitle(QStringLiteral("Local CIC/DAM Audio Tests"));
    m_xOffset = 0;
    m_yOffset = 20;
    const CDialogUnits units(8);
    units.SetUp(*this, 340, 236);
    AddTestGroup(this, units, "IDC_PATHS", "Audio Paths", 7, 4, 326, 128);
    for (int path = 0; path < kPathCount; ++path) {
        const SPath& spec = kPaths[static_cast<size_t>(path)];
        // Paths 0 to 8 fill the left column and 9 to 16 the right one. Path 10 stands at x 176, y
        // 16 + 12 * 1 = 28.
        const int x = path < kDamPathsPerColumn ? 14 : 176;
        const int y = 16 + 12 * (path % kDamPathsPerColumn);
        m_checks[static_cast<size_t>(path)] =
            AddTestCheck(this, units, spec.checkId, spec.caption, x, y, 120);
        m_indicators[static_cast<size_t>(path)] = AddResultBox(this, units, spec.indicatorId, x + 130, y);
        connect(m_checks[static_cast<size_t>(path)], &QCheckBox::clicked, this,
                [this, path] { OnPathClicked(path); });
    }
    struct SLegend {
        const char* boxId;
        const char* caption;
        int x;
    };
    for (const SLegend& legend : {SLegend{"1148", "= Passed", 14}, SLegend{"1149", "= Failed", 80},
                                  SLegend{"1150", "= Not Tested", 146}}) {
        AddResultBox(this, units, legend.boxId, legend.x, 138);
        AddTestText(this, units, (std::string("IDC_LEGEND_") + legend.boxId).c_str(), legend.caption,
                    legend.x + 14, 139, 50);
    }
    AddTestGroup(this, units, "IDC_TEST_MODE", "Test Mode", 7, 152, 70, 40);
    m_auto = AddTestRadio(this, units, "1089", "Auto", 14, 164, 56);
    m_static = AddTestRadio(this, units, "1091", "Static", 14, 176, 56);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_auto);
    modes->addButton(m_static);
    AddTestGroup(this, units, "1087", "DAM To Test", 84, 152, 70, 52);
    auto* dams = new QButtonGroup(this);
    for (int dam = 0; dam < kDamCount; ++dam) {
        // The ids run on from 1092 and the captions count from 1, while the code counts DAMs from
        // 0: dam 2 is "DAM #3" with id 1094.
        const std::string id = std::to_string(1092 + dam);
        const std::string caption = "DAM #" + std::to_string(dam + 1);
        m_damRadios[static_cast<size_t>(dam)] =
            AddTestRadio(this, units, id.c_str(), caption.c_str(), 91, 164 + 12 * dam, 56);
        dams->addButton(m_damRadios[static_cast<size_t>(dam)]);
        connect(m_damRadios[static_cast<size_t>(dam)], &QRadioButton::clicked, this,
                [this, dam] { SelectDam(dam); });
    }
    m_start = AddTestButton(this, units, "1013", "Start", 158, 156, 52);
    m_selectAll = AddTestButton(this, units, "1015", "Select All", 214, 156, 52);
    m_failures = AddTestButton(this, units, "1014", "Indicated Failures", 270, 156, 66);
    m_explain = AddTestButton(this, units, "1000", "Explain", 158, 176, 52);
    m_help = AddTestButton(this, units, "9", "Help", 214, 176, 52);
    m_ok = AddTestButton(this, units, "1", "OK", 270, 176, 66);
    m_ok->setDefault(true);
    connect(m_auto, &QRadioButton::clicked, this, [this] { SetAutomatic(true); });
    connect(m_static, &QRadioButton::clicked, this, [this] { SetAutomatic(false); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(m_failures, &QPushButton::clicked, this, [this] { OnIndicatedFailures(); });
    connect(m_explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(m_help, &QPushButton::clicked, this, [this] { CDiagHelpDlg::Run(this, kHelpTopic); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    m_services.Diagnostics().StopAudioBusTest();
    m_hold.Attach();
    // At first every path of every DAM is selected, so that Start without further clicks runs the
    // full set that OnIndicatedFailures asks for.
    m_selected.fill(1);
    m_result.fill(ResultUntested);
    // The second and third DAM can be chosen just when the position reports them present. The
    // first has no such condition and is the one preselected.
    m_damRadios[1]->setEnabled(m_services.State().IsDamPresent(1) != 0);
    m_damRadios[2]->setEnabled(m_services.State().IsDamPresent(2) != 0);
    m_damRadios[0]->setChecked(true);
    m_auto->setChecked(true);
    m_failures->setEnabled(false);
    ShowChecks();
    // The legend boxes are not kept in members but found again by object name, and the result is
    // dereferenced at once. These ids must stay the same as in the legend list above.
    PaintResultBox(*findChild<QLabel*>(QStringLiteral("1148")), ResultPass);
    PaintResultBox(*findChild<QLabel*>(QStringLiteral("1149")), ResultFail);
    PaintResultBox(*findChild<QLabel*>(QStringLiteral("1150")), ResultUntested);
    Repaint();
}

// Virtual calls in the base destructor no longer reach this class, so the static path has to be
// switched off here. The class name in the call states which version runs.
CDamAudioTestDlg::~CDamAudioTestDlg() {
    CDamAudioTestDlg::EndWait();
}

int CDamAudioTestDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Local CIC/DAM Audio Tests", IDOK, [&] {
        CParentedDialog<CDamAudioTestDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

// Setting a box from code emits no clicked signal, so OnPathClicked does not run and the stored
// selection is not written back halfway through the loop.
void CDamAudioTestDlg::ShowChecks() {
    for (int path = 0; path < kPathCount; ++path) {
        m_checks[static_cast<size_t>(path)]->setChecked(m_selected[Index(m_dam, path)] != 0);
    }
}

void CDamAudioTestDlg::Repaint() {
    for (int path = 0; path < kPathCount; ++path) {
        PaintResultBox(*m_indicators[static_cast<size_t>(path)], m_result[Index(m_dam, path)]);
    }
}

void CDamAudioTestDlg::SelectDam(int dam) {
    // The new DAM must be set first, because both calls below read m_dam to pick their part of the
    // arrays.
    m_dam = dam;
    ShowChecks();
    Repaint();
}

// Switching to automatic keeps the selection and results as they are. Switching to static clears
// them for all DAMs, since static mode has one path at a time, and starts each DAM at path 0 to
// agree with m_staticPath.
void CDamAudioTestDlg::SetAutomatic(bool automatic) {
    m_automatic = automatic;
    if (automatic) {
        m_selectAll->setEnabled(true);
        return;
    }
    m_selected.fill(0);
    m_result.fill(ResultUntested);
    for (int dam = 0; dam < kDamCount; ++dam) {
        m_selected[Index(dam, 0)] = 1;
    }
    m_staticPath = 0;
    m_selectAll->setEnabled(false);
    m_failures->setEnabled(false);
    ShowChecks();
    Repaint();
}

// Works on the shown DAM alone. Its earlier results go back to untested, and the other DAMs keep
// theirs.
void CDamAudioTestDlg::SelectAll() {
    for (int path = 0; path < kPathCount; ++path) {
        m_selected[Index(m_dam, path)] = 1;
        m_result[Index(m_dam, path)] = ResultUntested;
    }
    ShowChecks();
    Repaint();
}

// In static mode the boxes behave like radio buttons: checking one clears the others and makes it
// the path for the next static request. In automatic mode each box stands for itself. Either way
// the whole row of boxes is then copied to the selection of the current DAM.
void CDamAudioTestDlg::OnPathClicked(int path) {
    const bool checked = m_checks[static_cast<size_t>(path)]->isChecked();
    if (!m_automatic && checked) {
        for (int other = 0; other < kPathCount; ++other) {
            if (other != path) {
                m_checks[static_cast<size_t>(other)]->setChecked(false);
            }
        }
        m_staticPath = path;
    }
    // The DAM keeps what its boxes show.
    for (int other = 0; other < kPathCount; ++other) {
        m_selected[Index(m_dam, other)] = m_checks[static_cast<size_t>(other)]->isChecked() ? 1 : 0;
    }
}

// Start is left out on purpose of the list, because it has to stay usable as "Stop " during a
// static test. When enabling again, two conditions still hold: "Select All" comes back in
// automatic mode alone, and the second and third DAM just if they are present.
void CDamAudioTestDlg::EnableControls(bool enable) {
    if (m_automatic || !enable) {
        m_selectAll->setEnabled(enable);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{m_ok, m_help, m_explain, m_auto, m_static}) {
        control->setEnabled(enable);
    }
    m_damRadios[0]->setEnabled(enable);
    m_damRadios[1]->setEnabled(enable && m_services.State().IsDamPresent(1) != 0);
    m_damRadios[2]->setEnabled(enable && m_services.State().IsDamPresent(2) != 0);
    for (QCheckBox* check : m_checks) {
        check->setEnabled(enable);
    }
}

// The three bytes are DAM, on or off, and path, all counted from 0. Switching on path 5 of "DAM
// #2" sends 1, 1, 5. Switching off must name the same DAM and path, which holds because their
// controls are disabled while the path is on.
void CDamAudioTestDlg::SendStatic(bool on) {
    m_services.Send(OwnCardPacket(
        kAddrLocalCic, CardOp::DamAudioTest, CardSub::DamAudioTest::Static,
        {static_cast<uint8_t>(m_dam), static_cast<uint8_t>(on ? 1 : 0), static_cast<uint8_t>(m_staticPath)}));
}

void CDamAudioTestDlg::OnStart() {
    // While a test runs, the same button ends a static test. During an automatic one a press does
    // nothing, as that ends by reply or timeout.
    if (!m_idle) {
        if (!m_automatic) {
            EndStatic();
        }
        return;
    }
    const bool anyChecked = std::any_of(m_checks.begin(), m_checks.end(),
                                        [](const QCheckBox* check) { return check->isChecked(); });
    if (!anyChecked) {
        CMessageBox::Show("Please select a test or tests", kDiagMessageCaption);
        return;
    }
    if (m_services.State().IsDamNotResponding(m_dam) != 0) {
        CMessageBox::Show("DAM is not responding!", kDiagMessageCaption);
        return;
    }
    EnableControls(false);
    if (m_automatic) {
        // Just the automatic branch suspends the hold, and OnReply and OnTimeout resume it. A new
        // way to end an automatic test has to do the same.
        m_hold.Suspend();
        m_start->setText(QStringLiteral("Wait "));
        uint32_t mask = 0;
        for (int path = 0; path < kPathCount; ++path) {
            const bool checked = m_checks[static_cast<size_t>(path)]->isChecked();
            m_result[Index(m_dam, path)] = ResultUntested;
            m_selected[Index(m_dam, path)] = checked ? 1 : 0;
            // Paths 0, 3 and 16 give 0x00001 + 0x00008 + 0x10000 = 0x10009. With 17 paths the mask
            // needs a third byte, of which bit 0 alone is used.
            mask |= checked ? (1U << path) : 0U;
        }
        Repaint();
        // Outside the Running state no request is sent, but the timer below still starts. Without
        // a reply the test then ends in OnTimeout, with the checked paths failed.
        if (m_services.IsRunning()) {
            CCardPacket request =
                OwnCardPacket(kAddrLocalCic, CardOp::DamAudioTest, CardSub::DamAudioTest::Automatic, 9);
            // Each DAM has three bytes in the nine, low byte first. For "DAM #2" the mask 0x10009
            // goes to bytes 3, 4 and 5 as 09, 00, 01.
            const auto at = static_cast<size_t>(3 * m_dam);
            request.PutByte(at, static_cast<uint8_t>(mask))
                .PutByte(at + 1, static_cast<uint8_t>(mask >> 8))
                .PutByte(at + 2, static_cast<uint8_t>(mask >> 16));
            m_services.Send(request);
        }
        m_timer.start();
    } else {
        SendStatic(true);
        m_start->setText(QStringLiteral("Stop "));
        // The warning colour marks the path as switched on. It is no verdict, and
        // OnIndicatedFailures counts it as not tested.
        m_result[Index(m_dam, m_staticPath)] = ResultWarning;
        Repaint();
    }
    m_idle = false;
}

// A static test yields no pass or fail, as the technician probes the signal by hand, so the path
// returns to untested. m_staticPath is kept, and Start can switch the same path on again.
void CDamAudioTestDlg::EndStatic() {
    SendStatic(false);
    EnableControls(true);
    m_start->setText(QStringLiteral("Start"));
    m_idle = true;
    m_result[Index(m_dam, m_staticPath)] = ResultUntested;
    Repaint();
}

void CDamAudioTestDlg::OnReply() {
    // Only an automatic test waits for an answer.
    if (m_idle || !m_automatic) {
        return;
    }
    std::array<uint8_t, CDiagReplySlot::kMaxPacket> packet{};
    const size_t size = DamAudioReplySlot.GetPacket(packet);
    // The reply is laid out like the request. For "DAM #3" the mask starts 6 bytes after the
    // header, so the length must be at least 9. Both the size taken from the slot and the length
    // in the packet are checked before the bytes are read.
    const size_t at = CardPacket::kHeaderSize + static_cast<size_t>(3 * m_dam);
    // A reply without this DAM's three bytes, or another answer in the
    // slot (the CAM's), tells nothing: the test waits on.
    if (size < at + 3 || CardPacket::Length(packet) < static_cast<size_t>(3 * m_dam + 3) ||
        CardPacket::Opcode(packet) != CardOp::DamAudioTest ||
        CardPacket::SubType(packet) != CardSub::DamAudioTest::Reply) {
        return;
    }
    // The timer is stopped just after the reply has been accepted. Stopping it earlier would leave
    // the test waiting for ever on a foreign packet.
    m_timer.stop();
    const uint32_t mask = static_cast<uint32_t>(packet[at]) | static_cast<uint32_t>(packet[at + 1]) << 8 |
                          static_cast<uint32_t>(packet[at + 2]) << 16;
    for (int path = 0; path < kPathCount; ++path) {
        // A set bit means passed. Paths that were not selected keep the untested result OnStart
        // gave them, so a clear bit does not show them as failed.
        if (m_selected[Index(m_dam, path)] != 0) {
            m_result[Index(m_dam, path)] = (mask & (1U << path)) != 0 ? ResultPass : ResultFail;
        }
    }
    m_idle = true;
    m_start->setText(QStringLiteral("Start"));
    Repaint();
    EnableControls(true);
    m_failures->setEnabled(true);
    m_hold.Resume();
}

// Silence counts as failure for each selected path, and the others are set to untested. Timer,
// hold, button and controls are put back as after a reply, so the test can be started again at
// once.
void CDamAudioTestDlg::OnTimeout() {
    m_timer.stop();
    m_hold.Resume();
    for (int path = 0; path < kPathCount; ++path) {
        m_result[Index(m_dam, path)] = m_selected[Index(m_dam, path)] != 0 ? ResultFail : ResultUntested;
    }
    Repaint();
    m_idle = true;
    m_start->setText(QStringLiteral("Start"));
    EnableControls(true);
}

// Judges the shown DAM from its 17 results, and the order of the cases matters. An untested or
// switched-on path ends it first, since a pattern needs the full set. None failed and all failed
// have their own messages, and just 1 to 16 failures are looked up as a pattern, where null means
// that no circuits are known for it.
void CDamAudioTestDlg::OnIndicatedFailures() {
    std::array<int, kPathCount> results{};
    for (int path = 0; path < kPathCount; ++path) {
        results[static_cast<size_t>(path)] = m_result[Index(m_dam, path)];
    }
    if (std::any_of(results.begin(), results.end(),
                    [](int result) { return result == ResultUntested || result == ResultWarning; })) {
        CMessageBox::Show("All tests must be run to use Indicated Failures.", kDiagMessageCaption);
        return;
    }
    const auto failed = std::count(results.begin(), results.end(), static_cast<int>(ResultFail));
    if (failed == 0) {
        CMessageBox::Show("All tests passed, no indicated failures", kDiagMessageCaption);
    } else if (failed == kPathCount) {
        CMessageBox::Show("All tests failed, check connectors or try replacing the DAM", kDiagMessageCaption);
    } else if (const char* circuits = DamFailurePattern::Find(results); circuits != nullptr) {
        CIndicatedFailuresDlg::Run(this, m_dam + 1, circuits);
    } else {
        CMessageBox::Show("Can not isolate the failure, try Static Mode tests and probe the signal paths",
                          kDiagMessageCaption);
    }
}

// Goes by the boxes as they are checked now, not by results, so it also works before a test has
// run. With no box checked the list is empty, and the message for that case is handed along.
void CDamAudioTestDlg::OnExplain() {
    std::vector<SExplanationTopic> topics;
    for (int path = 0; path < kPathCount; ++path) {
        if (m_checks[static_cast<size_t>(path)]->isChecked()) {
            topics.push_back(
                TestTopic(*m_checks[static_cast<size_t>(path)], kPaths[static_cast<size_t>(path)].number));
        }
    }
    ExplainTests(this, topics, "Please select a test or tests");
}

// The packet must go out before m_idle is set, because m_idle tells whether a path is still on.
// Once it is set, a second call, such as the one from the destructor, sends nothing more.
void CDamAudioTestDlg::EndWait() {
    // A static path stays switched on at the CIC until it is told.
    if (!m_idle && !m_automatic) {
        SendStatic(false);
    }
    m_idle = true;
    CReplyTestDlg::EndWait();
}
