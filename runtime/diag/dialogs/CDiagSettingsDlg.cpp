/*
 * Edits the position's diagnostic settings through a copy of their byte array. The constructor
 * decodes the array into check boxes, FollowPolling keeps the two boxes that depend on polling in
 * step while the user clicks, and accept encodes the boxes into a freshly read array. Nothing
 * reaches the position state before accept, so Cancel has nothing to undo. The decoding, the
 * clicks and the encoding each apply the polling rule, so a change to it must be made in all three
 * places.
 */
#include "runtime/diag/dialogs/CDiagSettingsDlg.h"

#include <cstring>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

// The settings are stored as the machine's 32-bit ints, four bytes each.
int32_t SettingOf(const std::array<uint8_t, CPositionState::kDiagSettingsSize>& settings, int index) {
    // Copying the bytes avoids reading an int through a byte pointer that may not be aligned for
    // it. Index 3, for example, covers bytes 12 to 15. The index is not checked, so it must lie
    // within the array.
    int32_t value = 0;
    std::memcpy(&value, settings.data() + index * 4, 4);
    return value;
}

void SetSetting(std::array<uint8_t, CPositionState::kDiagSettingsSize>& settings, int index, bool on) {
    const int32_t value = on ? 1 : 0;
    std::memcpy(settings.data() + index * 4, &value, 4);
}

}  // namespace

CDiagSettingsDlg::CDiagSettingsDlg(QWidget* parent, const CDiagDialogServices& services)
    : CDialogBase(IDD, parent), m_services(services) {
    setWindowTitle(QStringLiteral("Diagnostic Settings"));
    const CDialogUnits units(8);
    units.SetUp(*this, 210, 124);
    auto* group =
        AddControl<QGroupBox>(this, "IDC_SETTINGS_GROUP", QStringLiteral("Diagnostic Test Settings"));
    units.Place(*group, 7, 4, 140, 112);
    auto box = [&](const char* id, const char* caption, int y) {
        auto* check = AddControl<QCheckBox>(this, id, QString::fromLatin1(caption));
        units.Place(*check, 14, y, 128, 12);
        return check;
    };
    m_polling = box("1030", "Run Time QEL Card Polling", 16);
    m_trcAudio = box("1031", "TRC Audio Testing", 32);
    m_audioBus = box("1032", "Digital Audio Bus Testing", 48);
    m_gscBus = box("1008", "GSC Bus Testing", 64);
    m_alarmTone = box("1009", "Alarm Tone", 80);
    m_switching = box("1010", "Periodic Redundant Card Switching", 96);

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 154, 8, 50, 14);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    units.Place(*cancel, 154, 26, 50, 14);
    auto* help = AddControl<QPushButton>(this, "9", QStringLiteral("Help"));
    help->setAutoDefault(false);
    units.Place(*help, 154, 44, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CDiagSettingsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(help, &QPushButton::clicked, this,
            [this] { CDiagHelpDlg::Run(this, CDiagHelpDlg::kDiagSettingsTopic); });
    connect(m_polling, &QCheckBox::clicked, this, [this] { FollowPolling(); });

    const auto settings = m_services.State().GetDiagSettings();
    // Only the value 1 counts as on. Any other stored number shows as a cleared box, and OK then
    // writes it back as 0.
    const bool polling = SettingOf(settings, 0) == 1;
    m_polling->setChecked(polling);
    m_trcAudio->setChecked(polling && SettingOf(settings, 1) == 1);
    m_audioBus->setChecked(SettingOf(settings, 2) == 1);
    m_gscBus->setChecked(polling && SettingOf(settings, 3) == 1);
    m_alarmTone->setChecked(SettingOf(settings, 4) == 1);
    m_switching->setChecked(SettingOf(settings, 5) == 1);
    // Setting a check box from code does not emit clicked, so FollowPolling has not run yet and
    // the enabled state is set here.
    m_trcAudio->setEnabled(polling);
    m_gscBus->setEnabled(polling);
}

int CDiagSettingsDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Diagnostic Settings", IDOK, [&] {
        CParentedDialog<CDiagSettingsDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

// Clears the dependent boxes before disabling them, so switching polling off and on again leaves
// them cleared instead of bringing back the earlier ticks.
void CDiagSettingsDlg::FollowPolling() {
    const bool polling = m_polling->isChecked();
    if (!polling) {
        m_trcAudio->setChecked(false);
        m_gscBus->setChecked(false);
    }
    m_trcAudio->setEnabled(polling);
    m_gscBus->setEnabled(polling);
}

void CDiagSettingsDlg::accept() {
    // Suspending and resuming bracket the whole change: storing, saving and the broadcast request
    // lie between them. No path returns early, which keeps the two calls paired; an added return
    // would have to resume first.
    m_services.Diagnostics().SuspendSupervision();
    CPositionState& state = m_services.State();
    // Starts from the current array because only indexes 0 to 5 are written below; the remaining
    // settings go back as they were read.
    auto settings = state.GetDiagSettings();
    const bool polling = m_polling->isChecked();
    SetSetting(settings, 0, polling);
    SetSetting(settings, 1, m_trcAudio->isChecked() && polling);
    SetSetting(settings, 2, m_audioBus->isChecked());
    SetSetting(settings, 3, m_gscBus->isChecked() && polling);
    SetSetting(settings, 4, m_alarmTone->isChecked());
    SetSetting(settings, 5, m_switching->isChecked());
    state.SetDiagSettings(settings);
    // A result of 0 means the save failed. The new values already stand in the state, so the user
    // is told and the method carries on as after a successful save.
    if (state.SaveDiagSettings() == 0) {
        CMessageBox::Show(
            "The diagnostic settings are in use but could not be saved; they will be lost when the "
            "program starts again.",
            kDiagMessageCaption, MessageButtons::Ok, MessageIcon::Error);
    }
    // Asked for after SetDiagSettings, so the state already holds the new values when the
    // broadcast is requested.
    if (m_services.IsRunning()) {
        m_services.Diagnostics().RequestSettingsBroadcast();
    }
    m_services.Diagnostics().ResumeSupervision();
    done(IDOK);
}
