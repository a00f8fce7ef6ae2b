/*
 * Fills the screen list and shows and saves two rows in its own way, the screen and the password.
 * m_bPasswordEdited links the steps: loading clears it, an event from the password edit sets it,
 * and saving touches the stored password only while it is set. If the screens could not be listed,
 * or the function is no CChangeScreen, every row takes the base page's path.
 */
#include "editor/pages/function/CChangeScreenPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "model/functions/CChangeScreen.h"
#include "platform/Cp1252.h"

namespace {

// What the masked edit holds for a stored password: never the password or
// its hash, only a sign that there is one.
const QString kStoredPlaceholder = QStringLiteral("********");

}  // namespace

void CChangeScreenPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    m_bScreensListed = FillScreenCombo(ControlAs<QComboBox>(kScreenListId), ControlAs<QLabel>(kStatusId));
    m_bPasswordEdited = false;
}

void CChangeScreenPage::OnControlEvent(int id) {
    if (id == kPasswordId) {
        m_bPasswordEdited = true;
    }
}

void CChangeScreenPage::LoadRow(const CPageRow& row) {
    auto* function = dynamic_cast<CChangeScreen*>(Function());
    if (function == nullptr || !m_bScreensListed) {
        CFunctionPage::LoadRow(row);
        return;
    }
    if (row.id == kScreenListId) {
        auto* screens = ControlAs<QComboBox>(kScreenListId);
        const QString name = QString::fromStdString(Cp1252ToUtf8(function->m_strScreenName));
        // An empty name selects the first entry. A name that is not in the list leaves nothing
        // selected, and SaveRow then keeps the stored name.
        combo_list::SetCurSel(screens, name.isEmpty() ? 0 : combo_list::FindStringExact(screens, name));
    } else if (row.id == kPasswordId) {
        ControlAs<QLineEdit>(kPasswordId)
            ->setText(function->m_strPassword.empty() ? QString() : kStoredPlaceholder);
        // Cleared after setText, so that a change event raised by filling the edit does not count
        // as typing.
        m_bPasswordEdited = false;
    } else {
        CFunctionPage::LoadRow(row);
    }
}

// Loading "********" and saving with no edit in between skips the password branch, so the
// placeholder itself is not hashed.
bool CChangeScreenPage::SaveRow(const CPageRow& row) {
    auto* function = dynamic_cast<CChangeScreen*>(Function());
    if (function == nullptr || !m_bScreensListed) {
        return CFunctionPage::SaveRow(row);
    }
    if (row.id == kScreenListId) {
        auto* screens = ControlAs<QComboBox>(kScreenListId);
        if (combo_list::GetCurSel(screens) >= 0) {
            function->m_strScreenName = Utf8ToCp1252(combo_list::SelectedText(screens).toStdString());
        }
    } else if (row.id == kPasswordId && m_bPasswordEdited) {
        const QString typed = ControlAs<QLineEdit>(kPasswordId)->text();
        if (typed.isEmpty()) {
            function->m_strPassword.clear();
        } else {
            function->SetPassword(Utf8ToCp1252(typed.toStdString()));
        }
        // Shown again as stored, so a second save does not hash it again.
        ControlAs<QLineEdit>(kPasswordId)->setText(typed.isEmpty() ? QString() : kStoredPlaceholder);
        // Has to come after setText here too, or the placeholder could pass for a newly typed
        // password at the next save.
        m_bPasswordEdited = false;
    }
    return true;
}
