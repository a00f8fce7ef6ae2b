/*
 * Plays a test tone into one chosen audio path and stops it again. Clicking a radio button stores
 * its path code in m_code; the start button sends that code with an on flag to the local card, and
 * the same button later sends it with the flag cleared. The path code is the shared index into
 * kPaths, kPlaces and m_radios, so the tables must stay in step. While a tone plays the radios are
 * locked, which keeps m_code on the sounding path until the stop goes out. Both done() and the
 * destructor go through StopTone().
 */
#include "runtime/diag/dialogs/CToneTestDlg.h"

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/dialogs/CCamToneExplainDlg.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "widgets/ParentedDialog.h"

namespace {

// Path codes, that is, indexes into kPaths, of the two paths whose availability depends on the
// CAM.
constexpr int kPhoneHeadset = 3;
constexpr int kTelTalkOut = 19;

// Where each path's radio sits: speaker tones in the first column, the
// recorder outputs and the inputs in the second.
struct SPlace {
    int x;
    int y;
};
// Dialog positions by path code, in the order of kPaths. Code 19 comes last here but sits at y 42,
// under the recorder outputs 14 and 15.
constexpr std::array<SPlace, CToneTestDlg::kPathCount> kPlaces{{
    {14, 18},  {14, 30},  {14, 42},  {14, 54},  {14, 66},   {14, 78},  {14, 90},
    {14, 102}, {14, 114}, {14, 126}, {14, 138}, {14, 150},  {14, 162}, {14, 174},
    {126, 18}, {126, 30}, {126, 84}, {126, 96}, {126, 108}, {126, 42},
}};

}  // namespace

// The row number is the code sent to the card, so reordering rows would change which path sounds.
// Help topics are shared: 7 serves codes 0, 6 and 10. Code 3 has no page and code 19 no topic,
// which fits EnablePaths(): the first is disabled with the CAM, the second hidden without it.
const std::array<CToneTestDlg::SPath, CToneTestDlg::kPathCount> CToneTestDlg::kPaths{{
    {"1028", "Select Speaker", 7, "Cam_Select_Speaker_Tone.html"},
    {"1064", "Unselect Speaker", 8, "Cam_Unselect_Speaker_Tone.html"},
    {"1065", "Radio Headset", 11, "Cam_Radio_Headset_Tone.html"},
    {"1066", "Phone Headset", 12, nullptr},
    {"1067", "Monitor 1 Speaker", 9, "Cam_Monitor_1_Tone.html"},
    {"1068", "Monitor 2 Speaker", 10, "Cam_Monitor_2_Tone.html"},
    {"1069", "Monitor 3 Speaker", 7, "Cam_Monitor_3_Tone.html"},
    {"1070", "Monitor 4 Speaker", 9, "Cam_Monitor_4_Tone.html"},
    {"1071", "Monitor 5 Speaker", 8, "Cam_Monitor_5_Tone.html"},
    {"1072", "Monitor 6 Speaker", 10, "Cam_Monitor_6_Tone.html"},
    {"1073", "Monitor 7 Speaker", 7, "Cam_Monitor_7_Tone.html"},
    {"1074", "Monitor 8 Speaker", 9, "Cam_Monitor_8_Tone.html"},
    {"1075", "Monitor 9 Speaker", 8, "Cam_Monitor_9_Tone.html"},
    {"1076", "Monitor 10 Speaker", 10, "Cam_Monitor_10_Tone.html"},
    {"1077", "Select/TX Recorder Out", 13, "Cam_Select_Record_Tone.html"},
    {"1078", "Unselect Recorder Out", 14, "Cam_Unselect_Record_Tone.html"},
    {"1079", "Tel. Talk In", 15, "Cam_Tel_Talk_In_Tone.html"},
    {"1080", "Dynamic Mic", 16, "Cam_Dynamic_Mic_Tone.html"},
    {"1081", "Headset Mic", 17, "Cam_Headset_Mic_Tone.html"},
    {"1392", "Tel. Talk Out", 0, "Cam_Tel_Talk_Out_Tone.html"},
}};

// The range is tested before indexing, so -1 or 20 gives null, just as code 3 does through its
// empty page entry.
const char* CToneTestDlg::CamPage(int code) {
    return code >= 0 && code < kPathCount ? kPaths[static_cast<size_t>(code)].page : nullptr;
}

CToneTestDlg::CToneTestDlg(QWidget* parent, const CDiagDialogServices& services)
    : CDialogBase(IDD, parent),
      m_services(services),
      m_hold(m_services.Diagnostics(), ToneTestReplySlot, this) {
    setWindowTitle(QStringLiteral("Tone Tests"));
    m_xOffset = 0;
    m_yOffset = 20;
    const CDialogUnits units(8);
    units.SetUp(*this, 240, 212);
    AddTestGroup(this, units, "1062", "Speaker Tones", 7, 6, 108, 182);
    AddTestGroup(this, units, "1060", "Recorder Outputs", 119, 6, 114, 52);
    AddTestGroup(this, units, "1061", "Input Tone Injection", 119, 72, 114, 52);
    for (int code = 0; code < kPathCount; ++code) {
        const SPath& path = kPaths[static_cast<size_t>(code)];
        const SPlace& place = kPlaces[static_cast<size_t>(code)];
        QRadioButton* radio = AddTestRadio(this, units, path.id, path.caption, place.x, place.y, 100);
        // The code is captured by value, since the loop variable is gone when the click comes.
        // setChecked() doesn't emit clicked, so the preselection at the end of the constructor
        // relies on m_code starting at 0.
        connect(radio, &QRadioButton::clicked, this, [this, code] { m_code = code; });
        m_radios[static_cast<size_t>(code)] = radio;
    }
    m_start = AddTestButton(this, units, "1082", "Start Tone", 126, 136, 50);
    auto* explain = AddTestButton(this, units, "1000", "Explain", 180, 136, 50);
    auto* help = AddTestButton(this, units, "57670", "Help", 126, 156, 50);
    m_ok = AddTestButton(this, units, "1", "OK", 180, 156, 50);
    m_ok->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStartTone(); });
    connect(explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(help, &QPushButton::clicked, this, [this] { CDiagHelpDlg::Run(this, kToneHelpTopic); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    // A bus test under way is ended before the window takes the tone slot.
    m_services.Diagnostics().StopAudioBusTest();
    m_hold.Attach();
    EnablePaths(true);
    m_radios[0]->setChecked(true);
}

CToneTestDlg::~CToneTestDlg() {
    StopTone();
}

int CToneTestDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Tone Tests", IDOK, [&] {
        CParentedDialog<CToneTestDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

// Looks at the hardware on each call, so enabling again after a tone doesn't unlock monitors whose
// card is absent. IsDamPresent() counts from 0: index 1 governs codes 6 to 9, index 2 codes 10 to
// 13.
void CToneTestDlg::EnablePaths(bool enable) {
    const bool dam2 = m_services.State().IsDamPresent(1) != 0;
    const bool dam3 = m_services.State().IsDamPresent(2) != 0;
    const bool cam = m_services.IsCam();
    for (int code = 0; code < kPathCount; ++code) {
        bool on = enable;
        if (code >= 6 && code <= 9) {
            on = enable && dam2;
        } else if (code >= 10 && code <= 13) {
            on = enable && dam3;
        } else if (code == kPhoneHeadset && cam) {
            on = false;
        }
        m_radios[static_cast<size_t>(code)]->setEnabled(on);
    }
    m_radios[kTelTalkOut]->setVisible(cam);
}

// The payload is the on flag and the path code: Monitor 1 starts with 1, 4 and stops with 0, 4.
void CToneTestDlg::SendTone(bool on) {
    m_services.Send(OwnCardPacket(kAddrLocalCic, CardOp::DamAudioTest, CardSub::DamAudioTest::Tone,
                                  {static_cast<uint8_t>(on ? 1 : 0), static_cast<uint8_t>(m_code)}));
}

// Toggles on m_toneOn. OK is locked while the tone sounds; a dialog closed some other way relies
// on StopTone() for the off packet.
void CToneTestDlg::OnStartTone() {
    if (!m_toneOn) {
        SendTone(true);
        m_start->setText(QStringLiteral("Stop "));
        m_ok->setEnabled(false);
        EnablePaths(false);
        m_toneOn = true;
    } else {
        SendTone(false);
        m_start->setText(QStringLiteral("Start"));
        m_ok->setEnabled(true);
        EnablePaths(true);
        m_toneOn = false;
    }
}

void CToneTestDlg::OnExplain() {
    if (m_services.IsCam()) {
        CCamToneExplainDlg::RunForPath(this, m_code);
        return;
    }
    // Without the CAM the path's help topic is shown; for a path with topic 0 nothing opens.
    const int topic = kPaths[static_cast<size_t>(m_code)].helpTopic;
    if (topic != 0) {
        CDiagHelpDlg::Run(this, topic);
    }
}

void CToneTestDlg::StopTone() {
    // A tone left playing would sound on for good.
    if (m_toneOn) {
        // Clearing the flag keeps the second call, from the destructor after done(), from sending
        // another off packet.
        m_toneOn = false;
        SendTone(false);
    }
    m_hold.Detach();
}

void CToneTestDlg::done(int result) {
    StopTone();
    CDialogBase::done(result);
}
