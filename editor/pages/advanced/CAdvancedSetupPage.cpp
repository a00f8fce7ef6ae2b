/*
 * Connects the controls of a table page to the sheet's settings copy. Setup takes that copy, hands
 * it to the base as the object to edit, and then the position lists are filled from the working
 * map's PIC cards. LoadRow and SaveRow move values for the rows a derived page claims through its
 * setting hooks, and for the two position lists. Control events end in the list handlers or mark
 * the page modified, and OK is passed on to the sheet.
 */
#include "editor/pages/advanced/CAdvancedSetupPage.h"

#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/advanced/CAdvancedSetupSheet.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"

CAdvancedSetupPage::CAdvancedSetupPage(const CPageTable& pageTable) : CTablePage(pageTable) {}

// Null when the page is not in an advanced setup sheet. Settings and WorkMap dereference the
// result, so they need the page to be added to its sheet first, and WorkMap also needs the sheet
// to have been given a map.
CAdvancedSetupSheet* CAdvancedSetupPage::AdvancedSheet() const {
    return dynamic_cast<CAdvancedSetupSheet*>(Sheet());
}

CQelInfo& CAdvancedSetupPage::Settings() const {
    return AdvancedSheet()->Settings();
}

CQelMap& CAdvancedSetupPage::WorkMap() const {
    return *AdvancedSheet()->WorkMap();
}

// Call it before the controls are made: FillPositionCombos and LoadRow read both members, and a
// null one leaves its list alone.
void CAdvancedSetupPage::SetPositionSettings(std::string CQelInfo::*primary,
                                             std::string CQelInfo::*secondary) {
    m_primary = primary;
    m_secondary = secondary;
}

void CAdvancedSetupPage::OnInitDialog() {
    // Stays false until the base has finished, because the sheet's ApplySettings takes values only
    // from pages that report themselves initialised.
    m_bInitialised = false;
    // Every page takes the copy before it shows a value: whichever page is
    // made first, no page edits settings the copy would then overwrite.
    AdvancedSheet()->EnsureSettingsCopied();
    SetObject(&Settings());
    CTablePage::OnInitDialog();
    m_bInitialised = true;
}

void CAdvancedSetupPage::OnOK() {
    if (CAdvancedSetupSheet* sheet = AdvancedSheet()) {
        sheet->ApplyOnOk();
    }
}

void CAdvancedSetupPage::OnControlsMade() {
    FillPositionCombos();
}

void CAdvancedSetupPage::FillPositionCombos() {
    // Each list offers the PICs; a name no PIC answers to is replaced by the
    // first PIC's (primary) or the second's (secondary), or emptied.
    const auto fill = [this](int id, std::string CQelInfo::*member, int fallback) {
        auto* combo = ControlAs<QComboBox>(id);
        // A page without this list, or one that named no setting for it, has nothing to fill.
        if (combo == nullptr || member == nullptr) {
            return;
        }
        FillCardCombo(combo, WorkMap(), kCardTypePic, true);
        std::string& name = Settings().*member;
        // An empty name is not searched for but counts as not found, so it takes the fallback PIC.
        const int found = name.empty() ? -1 : combo_list::FindStringExact(combo, ShownText(name));
        if (found >= 0) {
            combo_list::SetCurSel(combo, found);
            return;
        }
        // With no PIC to offer the setting is emptied, and the page counts as modified only if
        // there was a name to drop.
        if (combo->count() == 0) {
            combo_list::SetCurSel(combo, -1);
            if (!name.empty()) {
                name.clear();
                SetModified(true);
            }
            return;
        }
        // With three PICs the secondary list (fallback 1) takes index 1. With a single PIC, 1 > 1
        // fails and it takes index 0, the same card as the primary.
        const int index = combo->count() > fallback ? fallback : 0;
        combo_list::SetCurSel(combo, index);
        name = StoredComboText(combo->itemText(index));
        SetModified(true);
    };
    fill(kPrimaryId, m_primary, 0);
    fill(kSecondaryId, m_secondary, 1);
}

void CAdvancedSetupPage::LoadRow(const CPageRow& row) {
    // The hooks are asked in a fixed order, integer before text, and the first that answers
    // decides the row. The position ids come last.
    if (int32_t* value = IntegerSetting(row.id)) {
        if (auto* combo = ControlAs<QComboBox>(row.id)) {
            combo_list::SetCurSel(combo, *value);
        } else if (auto* edit = ControlAs<QLineEdit>(row.id)) {
            edit->setText(QString::number(*value));
        }
        return;
    }
    if (std::string* text = TextSetting(row.id)) {
        if (auto* edit = ControlAs<QLineEdit>(row.id)) {
            edit->setText(ShownText(*text));
        }
        return;
    }
    if (row.id != kPrimaryId && row.id != kSecondaryId) {
        return;
    }
    std::string CQelInfo::*member = row.id == kPrimaryId ? m_primary : m_secondary;
    auto* combo = ControlAs<QComboBox>(row.id);
    if (member != nullptr && combo != nullptr && !(Settings().*member).empty()) {
        combo_list::SelectString(combo, ShownText(Settings().*member));
    }
}

bool CAdvancedSetupPage::SaveRow(const CPageRow& row) {
    if (int32_t* value = IntegerSetting(row.id)) {
        if (const auto* combo = ControlAs<QComboBox>(row.id)) {
            *value = combo_list::GetCurSel(combo);
            return true;
        }
        // Only a typed number is checked against the row's range. When it is refused the setting
        // keeps its old value and false reports the failure.
        const auto read = ReadInteger(row.id, static_cast<int64_t>(row.low), static_cast<int64_t>(row.high));
        if (!read) {
            return false;
        }
        *value = static_cast<int32_t>(*read);
        return true;
    }
    if (std::string* text = TextSetting(row.id)) {
        if (const auto* edit = ControlAs<QLineEdit>(row.id)) {
            *text = StoredText(edit->text());
        }
        return true;
    }
    // Rows that neither a hook nor a position list claims count as saved.
    if (row.id != kPrimaryId && row.id != kSecondaryId) {
        return true;
    }
    std::string CQelInfo::*member = row.id == kPrimaryId ? m_primary : m_secondary;
    if (const auto* combo = ControlAs<QComboBox>(row.id); combo != nullptr && member != nullptr) {
        Settings().*member = StoredComboText(combo_list::SelectedText(combo));
    }
    return true;
}

void CAdvancedSetupPage::SetListButtons(int addId, int editId, int deleteId) {
    m_nAddId = addId;
    m_nEditId = editId;
    m_nDeleteId = deleteId;
}

void CAdvancedSetupPage::OnControlEvent(int id) {
    if (id == m_nAddId) {
        OnAdd();
    } else if (id == m_nEditId) {
        OnEdit();
    } else if (id == m_nDeleteId) {
        OnDelete();
    } else {
        // Any control that is not one of the three list buttons lands here. A page with a control
        // that only changes the view must catch its id before calling this, as the ANI page does
        // with its decoder list.
        SetModified(true);
    }
}
