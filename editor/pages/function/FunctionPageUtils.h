#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/pages/engine/DtmfFilter.h"

class CQelMap;
class QComboBox;
class QListWidget;
class QTreeWidget;
class QWidget;

// The one selected row of a list control; -1 after telling the user when
// the list is empty or not exactly one row is selected.
int GetSingleSelection(QTreeWidget* list);
// The width of "M" in the widget's font; 12 without a widget.
int GetTextWidthOfM(const QWidget* widget);
// The editor's main window, null when there is none.
QWidget* GetAppMainWnd();
// Adds the names of the map's cards of a type to a sorted list; with
// sections, the names of their further sections too (a TRI's receivers).
void FillCardCombo(QComboBox* combo, const CQelMap& map, int32_t cardType, bool sections);
// The same names added to a list box; the number added.
int FillCardListBox(QListWidget* list, const CQelMap& map, int32_t cardType, bool sections);
// Empties the list and adds the 30 ALI field names in their order, each with its number (0 to
// 29) as the entry's data.
void FillAliFieldCombo(QComboBox* combo);
// Adds the names of the telephone lines to a sorted list: TR-TEL cards, the
// lines of every QPL card and, when asked, of every QTI card.
void FillLineCombo(QComboBox* combo, const CQelMap& map, bool qtiLines);
// The distinct, non-empty phone line group names of the map's telephone
// lines: each TR-TEL card's and each line's of every QPL and QTI card.
std::vector<std::string> PhoneLineGroupNames(const CQelMap& map);
// The screens of a group folder: the names of its "*.scn" files cut at
// their first period.
std::vector<std::string> ScreenTitlesIn(const std::filesystem::path& folder);
