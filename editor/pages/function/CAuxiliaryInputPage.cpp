/*
 * Handles the screen list and the alarm box itself and leaves the other rows, or all of them if
 * the function is no CAuxiliaryInput, to the port page. OnControlsMade has to run before rows are
 * loaded or saved, because it records whether the screens could be listed.
 */
#include "editor/pages/function/CAuxiliaryInputPage.h"

#include <QCheckBox>
#include <QComboBox>

#include "model/functions/CAuxiliaryInput.h"

namespace {

constexpr float kAlarmTone = 1000.0F;

}  // namespace

void CAuxiliaryInputPage::OnControlsMade() {
    CAuxiliaryPortPage::OnControlsMade();
    m_bScreensListed = FillScreenChoice(ControlAs<QComboBox>(kScreenListId));
}

void CAuxiliaryInputPage::LoadRow(const CPageRow& row) {
    auto* input = dynamic_cast<CAuxiliaryInput*>(Function());
    if (input == nullptr || (row.id != kScreenListId && row.id != kAlarmId)) {
        CAuxiliaryPortPage::LoadRow(row);
        return;
    }
    // Any tone but 0 shows as ticked, and a ticked box saves 1000.
    if (row.id == kAlarmId) {
        ControlAs<QCheckBox>(kAlarmId)->setChecked(input->m_fAlarmTone != 0.0F);
    } else if (m_bScreensListed) {
        LoadScreenChoice(ControlAs<QComboBox>(kScreenListId), input->m_strScreenName);
    }
}

bool CAuxiliaryInputPage::SaveRow(const CPageRow& row) {
    auto* input = dynamic_cast<CAuxiliaryInput*>(Function());
    if (input == nullptr || (row.id != kScreenListId && row.id != kAlarmId)) {
        return CAuxiliaryPortPage::SaveRow(row);
    }
    if (row.id == kAlarmId) {
        input->m_fAlarmTone = ControlAs<QCheckBox>(kAlarmId)->isChecked() ? kAlarmTone : 0.0F;
        input->m_wAlarmWord = 1;
    } else if (m_bScreensListed) {
        // Without a screen list the stored name is left as it is, and the row still counts as
        // saved.
        SaveScreenChoice(ControlAs<QComboBox>(kScreenListId), input->m_strScreenName);
    }
    return true;
}
