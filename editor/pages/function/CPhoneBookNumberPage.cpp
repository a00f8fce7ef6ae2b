/*
 * Supplies the texts of the phone book list and, once the base class has loaded the page, selects
 * the first book if nothing is selected.
 */
#include "editor/pages/function/CPhoneBookNumberPage.h"

#include <QComboBox>

#include "editor/pages/engine/ComboList.h"

namespace {

const char* const kBookNames[] = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"};

}  // namespace

std::span<const char* const> CPhoneBookNumberPage::BookNames() {
    return kBookNames;
}

void CPhoneBookNumberPage::OnLoaded() {
    CFunctionPage::OnLoaded();
    auto* books = ControlAs<QComboBox>(kBookId);
    if (books != nullptr && combo_list::GetCurSel(books) < 0) {
        combo_list::SetCurSel(books, 0);
    }
}
