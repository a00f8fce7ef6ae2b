/*
 * Edits a QTI line's ALI ids and NPD texts, and ties the NPD boxes to the "Use System" check box.
 * Loading a line only sets the lock, while a change of the check box also copies the system's
 * texts into the controls. The line's data is not written here; that is left to the save.
 */
#include "editor/pages/cards/CQtiAliPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CardRows.h"
#include "editor/pages/engine/PageText.h"
#include "model/cards/CQtiLineInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

using namespace card_rows;

const CPageTable& AliTable() {
    static const CPageTable table{
        310,
        "ALI",
        {
            CardName("QTI Line"),
            Text(801, "ALI Trunk ID", &CQtiLineInfo::m_strAliTrunkId).Flags(kRowDigits).Hint("(01 - 94)"),
            Text(802, "ALI POS ID", &CQtiLineInfo::m_strAliPosId).Flags(kRowDigits).Hint("(31 - 99)"),
            page_rows::Group("NPD Assignments"),
            Flag(CQtiAliPage::kUseSystemNpdId, "Use System NPD Assignments", &CQtiLineInfo::m_nUseSystemNpd),
            Text(804, "NPD 1", &CQtiLineInfo::m_strNpd1),
            Text(805, "NPD 2", &CQtiLineInfo::m_strNpd2),
            Text(806, "NPD 3", &CQtiLineInfo::m_strNpd3),
            Text(807, "NPD 4", &CQtiLineInfo::m_strNpd4),
            page_rows::EndGroup(),
        },
    };
    return table;
}

}  // namespace

CQtiAliPage::CQtiAliPage() : CLineCardPage(AliTable(), false) {}

void CQtiAliPage::LockNpds(bool locked) {
    for (int i = 0; i < static_cast<int>(CQelInfo::kNpdCount); ++i) {
        // The NPD ids must stay consecutive: counting up from 804 reaches NPD 4 at 807. Read-only
        // boxes still show their text.
        if (auto* npd = ControlAs<QLineEdit>(kFirstNpdId + i)) {
            npd->setReadOnly(locked);
        }
    }
}

void CQtiAliPage::OnLoaded() {
    // The base class goes first so that the check box already shows the loaded line's setting when
    // the lock is derived from it.
    CLineCardPage::OnLoaded();
    LockNpds(ControlAs<QCheckBox>(kUseSystemNpdId)->isChecked());
}

void CQtiAliPage::OnControlEvent(int id) {
    if (id == kUseSystemNpdId && CardSheet() != nullptr) {
        const bool useSystem = ControlAs<QCheckBox>(kUseSystemNpdId)->isChecked();
        // Unchecking copies nothing back: the system's texts stay in the boxes as a starting point
        // and become editable.
        if (useSystem) {
            const CQelInfo& system = CardSheet()->EditorMap().m_qelInfo;
            for (int i = 0; i < static_cast<int>(CQelInfo::kNpdCount); ++i) {
                ControlAs<QLineEdit>(kFirstNpdId + i)
                    ->setText(ShownText(system.m_strNpd[static_cast<size_t>(i)]));
            }
        }
        LockNpds(useSystem);
    }
    CLineCardPage::OnControlEvent(id);
}
