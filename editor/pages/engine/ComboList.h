#pragma once

#include <QString>

class QComboBox;

// The list rules the pages rely on, the same for every drop-down list:
// a sorted list inserts in case-insensitive order; "select string" takes
// the first entry that begins with the text (any case) and otherwise leaves
// the selection alone; "find exact" matches a whole entry in any case; no
// selection is index -1, which a WORD field stores as 65535.
namespace combo_list {

// Adds an entry (at its sorted place when `sorted`); returns its index.
int AddString(QComboBox* combo, const QString& text, bool sorted);
// The first entry that begins with `prefix`, ignoring case; -1 when none.
int FindString(const QComboBox* combo, const QString& prefix);
// The first entry equal to `text`, ignoring case; -1 when none.
int FindStringExact(const QComboBox* combo, const QString& text);
// Selects FindString's entry; -1 (selection unchanged) when none.
int SelectString(QComboBox* combo, const QString& prefix);
// Selects the index; any index outside the list clears the selection.
void SetCurSel(QComboBox* combo, int index);
// The selected index, -1 when nothing is selected.
int GetCurSel(const QComboBox* combo);
// The selected entry's text, empty when nothing is selected.
QString SelectedText(const QComboBox* combo);

}  // namespace combo_list
