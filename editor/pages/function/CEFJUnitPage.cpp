/*
 * Edits one unit id through two controls that mirror each other: a list of names, with the id in
 * each item's data, and a text edit. OnControlsMade fills the names from the EFJ database, and
 * OnControlEvent carries a change in one control over to the other. Both rows load from the same
 * binding, but only the id row stores it. Where the binding yields no number for the function,
 * rows are left to CFunctionPage and control events are ignored.
 */
#include "editor/pages/function/CEFJUnitPage.h"

#include <cstdio>

#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "model/CData.h"
#include "model/sidefiles/CEFJDatabase.h"

namespace {

constexpr int64_t kLowestUnit = 1;
constexpr int64_t kHighestUnit = 8000;

}  // namespace

CEFJUnitPage::CEFJUnitPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                           const CPageServices& services, CFieldBinding unit)
    : CFunctionPage(pageTable, functionType, key, services), m_unit(std::move(unit)) {}

void CEFJUnitPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    auto* names = ControlAs<QComboBox>(kNameId);
    if (Services().efj == nullptr || names == nullptr) {
        return;
    }
    for (const auto& [id, entry] : Services().efj->m_units) {
        if (entry != nullptr) {
            // AddString returns the sorted place of the name, which is where its id has to be
            // kept.
            const int at = combo_list::AddString(names, ShownText(entry->m_strName), true);
            names->setItemData(at, id);
        }
    }
}

void CEFJUnitPage::SelectUnit(int64_t unitId) {
    auto* names = ControlAs<QComboBox>(kNameId);
    // Unit ids are looked up as 16-bit numbers; without this test 65537 would be cut to 1 and
    // select the wrong unit. The -1 passed for unreadable text also ends here.
    if (Services().efj == nullptr || unitId < 0 || unitId > 0xFFFF) {
        combo_list::SetCurSel(names, -1);
        return;
    }
    const QString name = ShownText(Services().efj->GetUnitName(static_cast<uint16_t>(unitId)));
    const int found = names->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    combo_list::SetCurSel(names, name.isEmpty() ? 0 : found);
}

void CEFJUnitPage::LoadRow(const CPageRow& row) {
    const auto unit = m_unit.GetInteger(Function());
    if (row.id == kNameId && unit) {
        SelectUnit(*unit);
    } else if (row.id == kUidId && unit) {
        ControlAs<QLineEdit>(kUidId)->setText(QString::number(*unit));
    } else {
        CFunctionPage::LoadRow(row);
    }
}

bool CEFJUnitPage::SaveRow(const CPageRow& row) {
    if (!m_unit.GetInteger(Function()) || (row.id != kNameId && row.id != kUidId)) {
        return CFunctionPage::SaveRow(row);
    }
    if (row.id == kNameId) {
        // Nothing to store for this row: the id row saves the unit for both controls.
        return true;
    }
    auto* names = ControlAs<QComboBox>(kNameId);
    const int chosen = combo_list::GetCurSel(names);
    // A chosen name wins over the typed text, and its id is not held to the range 1 to 8000; that
    // range applies only when no name is chosen.
    if (chosen >= 0) {
        m_unit.SetInteger(Function(), names->itemData(chosen).toInt());
        return true;
    }
    const auto typed = ReadInteger(kUidId, kLowestUnit, kHighestUnit);
    if (!typed) {
        return false;
    }
    m_unit.SetInteger(Function(), *typed);
    return true;
}

void CEFJUnitPage::OnControlEvent(int id) {
    if (!m_unit.GetInteger(Function())) {
        return;
    }
    if (id == kNameId) {
        auto* names = ControlAs<QComboBox>(kNameId);
        const int chosen = combo_list::GetCurSel(names);
        // With no name chosen the typed id is left alone, so it is not wiped while the user is
        // entering one.
        if (chosen >= 0) {
            // Set by the program, so it does not come back as a typed id.
            ControlAs<QLineEdit>(kUidId)->setText(QString::asprintf("%d", names->itemData(chosen).toInt()));
        }
    } else if (id == kUidId) {
        // The number the text begins with; a text that begins with none
        // selects no name.
        int typed = 0;
        const QByteArray text = ControlAs<QLineEdit>(kUidId)->text().toLatin1();
        // "12abc" is read as 12, while "abc" gives -1, which clears the name.
        SelectUnit(std::sscanf(text.constData(), "%d", &typed) == 1 ? typed : -1);
    }
}
