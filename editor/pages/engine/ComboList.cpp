/*
 * Gives the pages one set of rules for filling, searching and selecting in a QComboBox. Sorting
 * and searching ignore case and go by the entry's text, and the current index is the only state,
 * with -1 for no selection.
 */
#include "editor/pages/engine/ComboList.h"

#include <QComboBox>

namespace combo_list {

// A sorted insert relies on the entries being in order already. "Beta" goes to index 1 between
// "Alpha" and "Gamma", and a text equal to an entry goes after it.
int AddString(QComboBox* combo, const QString& text, bool sorted) {
    int index = combo->count();
    if (sorted) {
        for (int i = 0; i < combo->count(); ++i) {
            if (QString::compare(text, combo->itemText(i), Qt::CaseInsensitive) < 0) {
                index = i;
                break;
            }
        }
    }
    // Read before the insert, which can change it. If "Gamma" was selected at 1 and "Beta" is
    // inserted at 1, the selection moves to 2.
    const int selected = combo->currentIndex();
    combo->insertItem(index, text);
    // Adding never selects: an empty list stays without a selection.
    combo->setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + 1 : selected));
    return index;
}

// An empty prefix matches the first entry, so callers test for an empty text beforehand.
int FindString(const QComboBox* combo, const QString& prefix) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

int FindStringExact(const QComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i) {
        if (QString::compare(combo->itemText(i), text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int SelectString(QComboBox* combo, const QString& prefix) {
    const int index = FindString(combo, prefix);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    }
    return index;
}

void SetCurSel(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int GetCurSel(const QComboBox* combo) {
    return combo->currentIndex();
}

// An editable list can hold typed text with no entry selected; the index test gives an empty text
// then.
QString SelectedText(const QComboBox* combo) {
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

}  // namespace combo_list
