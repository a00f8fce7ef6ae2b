/*
 * Small helpers shared by the function pages: list selection, text measuring, and filling lists
 * from the system map or a screen folder. Card and line names go through Cp1252ToUtf8 first,
 * because QString::fromStdString expects UTF-8.
 */
#include "editor/pages/function/FunctionPageUtils.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QMainWindow>
#include <QTreeWidget>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/sidefiles/AliFieldNames.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252.h"

int GetSingleSelection(QTreeWidget* list) {
    // Tested before the selection, so that an empty list gets its own message.
    if (list->topLevelItemCount() == 0) {
        page_messages::Show("No items in the list!");
        return -1;
    }
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.size() != 1) {
        page_messages::Show("Please select an item in the list!");
        return -1;
    }
    return list->indexOfTopLevelItem(selected.front());
}

int GetTextWidthOfM(const QWidget* widget) {
    if (widget == nullptr) {
        return 12;
    }
    return QFontMetrics(widget->font()).horizontalAdvance(QLatin1Char('M'));
}

QWidget* GetAppMainWnd() {
    // With several main windows, the first one in Qt's list is taken.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr) {
            return widget;
        }
    }
    return nullptr;
}

void FillCardCombo(QComboBox* combo, const CQelMap& map, int32_t cardType, bool sections) {
    for (const std::string& name : map.CardNames(cardType, sections)) {
        combo_list::AddString(combo, QString::fromStdString(Cp1252ToUtf8(name)), true);
    }
}

int FillCardListBox(QListWidget* list, const CQelMap& map, int32_t cardType, bool sections) {
    const std::vector<std::string> names = map.CardNames(cardType, sections);
    for (const std::string& name : names) {
        list->addItem(QString::fromStdString(Cp1252ToUtf8(name)));
    }
    // Sorts once after the last item; a list box without sorting keeps the order of CardNames.
    if (list->isSortingEnabled()) {
        list->sortItems();
    }
    // Counts the names added by this call, not the items that were in the list before.
    return static_cast<int>(names.size());
}

void FillAliFieldCombo(QComboBox* combo) {
    combo->clear();
    int number = 0;
    // The number is stored as item data, so a field can be identified without relying on its text.
    for (const char* name : AliFieldNames()) {
        combo->addItem(QString::fromLatin1(name), number++);
    }
}

void FillLineCombo(QComboBox* combo, const CQelMap& map, bool qtiLines) {
    for (const std::string& name : map.LineNames(qtiLines)) {
        combo_list::AddString(combo, QString::fromStdString(Cp1252ToUtf8(name)), true);
    }
}

// Keeps the groups in the order in which the cards first mention them; add drops empty and
// repeated names.
std::vector<std::string> PhoneLineGroupNames(const CQelMap& map) {
    std::vector<std::string> groups;
    const auto add = [&groups](const std::string& group) {
        if (!group.empty() && std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(group);
        }
    };
    for (const auto& [name, card] : map.m_qelInfo.Cards()) {
        if (const auto* tel = dynamic_cast<const CTrcTelInfo*>(card.get())) {
            add(tel->m_strPhoneLineGroup);
        }
        // Lines are numbered from 1, and QPL and QTI cards share this count. For any other card
        // both casts fail and the loop adds nothing.
        for (int line = 1; line <= CQplInfo::kLineCount; ++line) {
            if (const auto* qpl = dynamic_cast<const CQplInfo*>(card.get())) {
                add(qpl->GetLineInfo(line)->m_strPhoneLineGroup);
            } else if (const auto* qti = dynamic_cast<const CQtiInfo*>(card.get())) {
                add(qti->GetLineInfo(line)->m_strPhoneLineGroup);
            }
        }
    }
    return groups;
}

std::vector<std::string> ScreenTitlesIn(const std::filesystem::path& folder) {
    std::vector<std::string> titles;
    std::error_code ec;
    // The error_code overloads avoid exceptions: a missing folder gives an empty list, and an
    // error while advancing ends the loop with the titles found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // The length test comes first because size() - 4 would wrap around for shorter names.
        // Comparing the lower-case copy also accepts "MAIN.SCN", whose title stays "MAIN".
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".scn") != 0 || !it->is_regular_file(ec)) {
            continue;
        }
        // The suffix test guarantees a period, so find succeeds; "Main.old.scn" becomes "Main".
        name.resize(name.find('.'));
        titles.push_back(name);
    }
    std::sort(titles.begin(), titles.end());
    return titles;
}
