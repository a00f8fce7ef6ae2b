#include "editor/pages/function/CAuxiliaryInputPage.h"

#include <QCheckBox>
#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "model/functions/CAuxiliaryInput.h"
#include "platform/Cp1252.h"

namespace {

const char* const kNoScreen = " None ";
constexpr float kAlarmTone = 1000.0F;

}  // namespace

void CAuxiliaryInputPage::OnControlsMade() {
    CAuxiliaryPortPage::OnControlsMade();
    auto* screens = ControlAs<QComboBox>(kScreenListId);
    m_bScreensListed = FillScreenCombo(screens, nullptr);
    if (m_bScreensListed) {
        screens->insertItem(0, QString::fromLatin1(kNoScreen));
        combo_list::SetCurSel(screens, -1);
    }
}

void CAuxiliaryInputPage::LoadRow(const CPageRow& row) {
    auto* input = dynamic_cast<CAuxiliaryInput*>(Function());
    if (input == nullptr || (row.id != kScreenListId && row.id != kAlarmId)) {
        CAuxiliaryPortPage::LoadRow(row);
        return;
    }
    if (row.id == kAlarmId) {
        ControlAs<QCheckBox>(kAlarmId)->setChecked(input->m_fAlarmTone != 0.0F);
    } else if (m_bScreensListed) {
        auto* screens = ControlAs<QComboBox>(kScreenListId);
        const QString name = QString::fromStdString(Cp1252ToUtf8(input->m_strScreenName));
        combo_list::SetCurSel(screens, name.isEmpty() ? 0 : combo_list::FindStringExact(screens, name));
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
        auto* screens = ControlAs<QComboBox>(kScreenListId);
        // A stored screen the group no longer has stays as it is.
        if (combo_list::GetCurSel(screens) >= 0) {
            const std::string name = Utf8ToCp1252(combo_list::SelectedText(screens).toStdString());
            input->m_strScreenName = name == kNoScreen ? std::string() : name;
        }
    }
    return true;
}
