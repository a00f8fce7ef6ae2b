/*
 * Ties two combo boxes to two numbers of a key, each through its own field binding. OnControlsMade
 * fills the lists from the EFJ database; LoadRow and SaveRow then translate between a list
 * position and the stored value. The index is stored as a position, the group as the id kept in
 * the item's data, so only the group list may be reordered freely. Without a database the lists
 * get no entries here.
 */
#include "editor/pages/function/CEFJGroupPage.h"

#include <QCheckBox>
#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "model/CData.h"
#include "model/sidefiles/CEFJDatabase.h"

namespace {

// The most assignable talk groups a database may name.
constexpr uint32_t kMaxAssignableGroups = 64;

}  // namespace

CEFJGroupPage::CEFJGroupPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                             const CPageServices& services, CFieldBinding index, CFieldBinding group)
    : CFunctionPage(pageTable, functionType, key, services),
      m_index(std::move(index)),
      m_group(std::move(group)) {}

void CEFJGroupPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    const CEFJDatabase* efj = Services().efj;
    auto* indexes = ControlAs<QComboBox>(kIndexId);
    auto* groups = ControlAs<QComboBox>(kGroupId);
    if (efj == nullptr || indexes == nullptr || groups == nullptr) {
        return;
    }
    // The database word is capped at 64: a word of 200 gives entries "1" to "64".
    const uint32_t count = std::min(efj->m_dwDatabaseWord, kMaxAssignableGroups);
    for (uint32_t i = 1; i <= count; ++i) {
        indexes->addItem(QString::asprintf("%u", i));
    }
    for (const auto& [id, entry] : efj->m_groups) {
        if (entry != nullptr) {
            // AddString returns the place where the name landed in the sorted list; the id must go
            // to that place, not to the end.
            const int at = combo_list::AddString(groups, ShownText(entry->m_strName), true);
            groups->setItemData(at, id);
        }
    }
}

void CEFJGroupPage::LoadRow(const CPageRow& row) {
    auto* combo = ControlAs<QComboBox>(row.id);
    const CObject* function = Function();
    if (row.id == kIndexId && combo != nullptr) {
        // The stored index counts from 0, so 4 selects "5". A missing value, or one past the end
        // such as 20 in a list of 16, selects nothing.
        const int64_t index = m_index.GetInteger(function).value_or(-1);
        combo_list::SetCurSel(combo, index < combo->count() ? static_cast<int>(index) : -1);
    } else if (row.id == kGroupId && combo != nullptr) {
        const auto id = m_group.GetInteger(function);
        const std::string name = id && Services().efj != nullptr
                                     ? Services().efj->GetGroupName(static_cast<uint16_t>(*id))
                                     : std::string();
        // Exact text only: a name that merely begins another is no match.
        const int found = combo->findText(ShownText(name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        combo_list::SetCurSel(combo, name.empty() ? 0 : found);
    } else {
        CFunctionPage::LoadRow(row);
    }
}

bool CEFJGroupPage::SaveRow(const CPageRow& row) {
    auto* combo = ControlAs<QComboBox>(row.id);
    if (row.id == kIndexId && combo != nullptr) {
        m_index.SetInteger(Function(), combo_list::GetCurSel(combo));
        return true;
    }
    if (row.id == kGroupId && combo != nullptr) {
        const int chosen = combo_list::GetCurSel(combo);
        // The id comes from the item's data, since the position depends on sorting; with nothing
        // chosen, 0 is stored.
        m_group.SetInteger(Function(), chosen >= 0 ? combo->itemData(chosen).toInt() : 0);
        return true;
    }
    return CFunctionPage::SaveRow(row);
}

void CEFJGroupPage::OnLoaded() {
    // The box has its loaded state only now, so the list is enabled or disabled to match it here.
    EnableIndex();
}

void CEFJGroupPage::OnControlEvent(int id) {
    if (id == kAssignableId) {
        EnableIndex();
    }
}

void CEFJGroupPage::EnableIndex() {
    auto* assignable = ControlAs<QCheckBox>(kAssignableId);
    if (QWidget* indexes = Control(kIndexId); indexes != nullptr && assignable != nullptr) {
        indexes->setEnabled(assignable->isChecked());
    }
}
