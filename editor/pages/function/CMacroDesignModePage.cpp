/*
 * Edits a macro as a list in which row i stands for step i. Recorded steps wait in the shared
 * buffer Services().macroSteps; InsertRecorded copies them into the macro and rebuilds the list,
 * while OnDelete removes step and row together. OnOK empties the buffer. OnStartList empties it
 * too and closes the sheet with an end code that tells its owner to start the macro list.
 */
#include "editor/pages/function/CMacroDesignModePage.h"

#include <algorithm>

#include <QHeaderView>
#include <QTreeWidget>

#include "editor/pages/function/CFunctionSheet.h"
#include "model/functions/CMacroDesignMode.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"
#include "platform/Cp1252.h"

namespace {

constexpr int kStartListId = 1108;
constexpr int kInsertAboveId = 1113;
constexpr int kInsertBelowId = 1110;
constexpr int kDeleteStepId = 1111;
constexpr int kSelectAllId = 1215;
constexpr size_t kShownTextLength = 25;

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which
    // characters above 127 would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

COpfnMacroArray* CMacroDesignModePage::Macro() const {
    auto* function = dynamic_cast<CMacroDesignMode*>(Function());
    return function != nullptr ? &function->m_macro : nullptr;
}

QTreeWidget* CMacroDesignModePage::List() const {
    return ControlAs<QTreeWidget>(kListId);
}

void CMacroDesignModePage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    QTreeWidget* list = List();
    if (list == nullptr) {
        return;
    }
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setColumnCount(3);
    list->header()->hide();
    // The order counts: the font supplies the character width for SetTabStops, and the tab stops
    // are needed when FillMacroList works out the row extents.
    SetFixedFont(kListId);
    SetTabStops();
    FillMacroList();
    const COpfnMacroArray* macro = Macro();
    // An empty macro takes a waiting recording at once, while one that already has steps waits for
    // an insert button.
    if (macro != nullptr && macro->GetSize() == 0 && Services().macroSteps != nullptr &&
        Services().macroSteps->GetSize() > 0) {
        InsertRecorded(false);
    }
}

void CMacroDesignModePage::SetTabStops() {
    // Tab stops in quarters of the widest character, as the rows are laid out.
    const int width = std::max(MaxCharWidth(), 0);
    // With a widest character of 8 pixels the stops are 52 and 104, so the first two columns are
    // 52 wide each.
    m_nTabStop1 = width * 26 / 4;
    m_nTabStop2 = width * 52 / 4;
    List()->setColumnWidth(0, m_nTabStop1);
    List()->setColumnWidth(1, m_nTabStop2 - m_nTabStop1);
}

std::string CMacroDesignModePage::FormatMacroStep(const COpfnMacro& step) {
    std::string row = Upper(step.m_strFunctionName + "\t") + step.m_strCaption.substr(0, kShownTextLength) +
                      "\t" + step.m_strKeyName;
    // Line breaks become blanks so that a step stays on one line.
    std::replace(row.begin(), row.end(), '\r', ' ');
    std::replace(row.begin(), row.end(), '\n', ' ');
    // The extent only grows while the list is filled; FillMacroList sets it back to 0. With a base
    // unit of 7, a key name of 10 characters and a second stop of 104 it is 70 + 416 = 486, which
    // leaves 382 for the third column.
    const int extent = BaseUnits() * static_cast<int>(step.m_strKeyName.size()) + 4 * m_nTabStop2;
    if (extent > m_nMaxExtent) {
        m_nMaxExtent = extent;
        if (QTreeWidget* list = List()) {
            list->setColumnWidth(2, std::max(extent - m_nTabStop2, 0));
        }
    }
    return row;
}

void CMacroDesignModePage::FillMacroList() {
    QTreeWidget* list = List();
    const COpfnMacroArray* macro = Macro();
    if (list == nullptr || macro == nullptr) {
        return;
    }
    list->clear();
    m_nMaxExtent = 0;
    for (size_t i = 0; i < macro->GetSize(); ++i) {
        const COpfnMacro* step = macro->GetAt(i);
        // A null step still gets an empty row; without it the later rows would no longer match
        // their step indexes.
        const QString row =
            step != nullptr ? QString::fromStdString(Cp1252ToUtf8(FormatMacroStep(*step))) : QString();
        auto* item = new QTreeWidgetItem(row.split(QLatin1Char('\t')));
        // The whole row, tabs and all.
        item->setData(0, Qt::UserRole, row);
        list->addTopLevelItem(item);
    }
}

void CMacroDesignModePage::InsertRecorded(bool above) {
    COpfnMacroArray* macro = Macro();
    COpfnMacroArray* recorded = Services().macroSteps;
    QTreeWidget* list = List();
    if (macro == nullptr || recorded == nullptr || list == nullptr || recorded->GetSize() == 0) {
        return;
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected()) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    size_t at = 0;
    // Gaps in the selection do not matter: with rows 2 and 5 selected, the steps go in at 2
    // (above) or at 6 (below). With nothing selected they go to the start or the end.
    if (first >= 0) {
        at = above ? static_cast<size_t>(first) : static_cast<size_t>(last) + 1;
    } else {
        at = above ? 0 : macro->GetSize();
    }
    at = std::min(at, macro->GetSize());
    // Going backwards while inserting at one fixed index keeps the recorded order: for A and B, B
    // goes in first and A then lands before it.
    for (size_t i = recorded->GetSize(); i-- > 0;) {
        const COpfnMacro* step = recorded->GetAt(i);
        if (step == nullptr) {
            continue;
        }
        // The steps are copied, not moved, so the same recording can be inserted again until the
        // buffer is emptied.
        auto copy = std::make_unique<COpfnMacro>();
        copy->CopyFrom(*step);
        macro->m_steps.insert(macro->m_steps.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
    }
    FillMacroList();
}

void CMacroDesignModePage::OnDelete() {
    COpfnMacroArray* macro = Macro();
    QTreeWidget* list = List();
    if (macro == nullptr || list == nullptr) {
        return;
    }
    // Runs from the last row up, so a removal does not shift the rows and steps still to be
    // checked.
    for (int i = list->topLevelItemCount(); i-- > 0;) {
        if (list->topLevelItem(i)->isSelected() && static_cast<size_t>(i) < macro->GetSize()) {
            macro->m_steps.erase(macro->m_steps.begin() + i);
            // takeTopLevelItem only detaches the item and hands over ownership, so it has to be
            // deleted here.
            delete list->takeTopLevelItem(i);
        }
    }
}

void CMacroDesignModePage::OnSelectAll() {
    if (QTreeWidget* list = List()) {
        list->selectAll();
    }
}

void CMacroDesignModePage::OnStartList() {
    if (Services().macroSteps != nullptr) {
        Services().macroSteps->DeleteAll();
    }
    if (Services().activatePendingMacroKey) {
        Services().activatePendingMacroKey();
    }
    if (auto* sheet = dynamic_cast<CFunctionSheet*>(Sheet())) {
        // The end code is set before the sheet closes, so that it is in place when the sheet's
        // result is read.
        sheet->m_nEndCode = CFunctionSheet::kStartMacroList;
        sheet->OkAllPages();
    }
}

void CMacroDesignModePage::OnOK() {
    // The recorded steps are in the macro now; the buffer waits for the next
    // recording.
    if (Services().macroSteps != nullptr) {
        Services().macroSteps->DeleteAll();
    }
    CFunctionPage::OnOK();
}

void CMacroDesignModePage::OnControlEvent(int id) {
    switch (id) {
        case kStartListId:
            OnStartList();
            break;
        case kInsertAboveId:
            OnInsertAbove();
            break;
        case kInsertBelowId:
            OnInsertBelow();
            break;
        case kDeleteStepId:
            OnDelete();
            break;
        case kSelectAllId:
            OnSelectAll();
            break;
        default:
            break;
    }
}
