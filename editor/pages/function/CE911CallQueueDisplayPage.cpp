/*
 * Edits the columns of a call queue display in a list widget that serves as the working copy. The
 * rows are filled from the function when the controls are made; adding, inserting and deleting
 * change only the list, and the function's columns are replaced when the list's row is saved. Each
 * row carries its ALI field number as item data. The page also makes the days edit read-only
 * unless the dropped queue is chosen.
 */
#include "editor/pages/function/CE911CallQueueDisplayPage.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/CCallQueueColumnDlg.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "model/CColumnDef.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/sidefiles/AliFieldNames.h"

namespace {

using function_controls::kAddId;
using function_controls::kDeleteId;
constexpr int kInsertId = 1241;
constexpr int kRingingId = 1235;
constexpr int kDroppedId = 1237;

// The selected row of a list, -1 when none.
int SelectedRow(const QTreeWidget* list) {
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

}  // namespace

CE911CallQueueDisplay* CE911CallQueueDisplayPage::Display() const {
    return dynamic_cast<CE911CallQueueDisplay*>(Function());
}

QTreeWidget* CE911CallQueueDisplayPage::Columns() const {
    return ControlAs<QTreeWidget>(kColumnListId);
}

// The layout is read here once and kept in m_layout, which each column dialog opened later takes
// its fields from.
void CE911CallQueueDisplayPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    QTreeWidget* list = Columns();
    const CE911CallQueueDisplay* display = Display();
    if (list == nullptr || display == nullptr) {
        return;
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({QStringLiteral("Label"), QStringLiteral("ALI Field")});
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    // A layout file that is missing or does not read leaves no field to
    // choose; what was read before damage is not offered either.
    if (m_layout.Load() == 0) {
        m_layout.m_fields.clear();
    }
    for (const auto& column : display->m_columns) {
        if (column != nullptr) {
            InsertColumnRow(-1, column->m_strLabel, column->m_nAliField);
        }
    }
}

// Sets the days edit from the stored queue type; later changes arrive as control events.
void CE911CallQueueDisplayPage::OnLoaded() {
    if (const CE911CallQueueDisplay* display = Display()) {
        ShowDaysOld(display->m_nQueueType == E911_QUEUE_DROPPED);
    }
}

void CE911CallQueueDisplayPage::ShowDaysOld(bool dropped) {
    if (auto* days = ControlAs<QLineEdit>(kDaysOldId)) {
        days->setReadOnly(!dropped);
    }
}

void CE911CallQueueDisplayPage::InsertColumnRow(int at, const std::string& label, int aliField) {
    auto* item = new QTreeWidgetItem({ShownText(label), QString::fromStdString(GetAliFieldName(aliField))});
    // The number is kept beside the name shown, so saving reads it back directly and does not have
    // to look the name up again.
    item->setData(0, Qt::UserRole, aliField);
    if (at < 0) {
        Columns()->addTopLevelItem(item);
    } else {
        Columns()->insertTopLevelItem(at, item);
    }
}

bool CE911CallQueueDisplayPage::SaveRow(const CPageRow& row) {
    CE911CallQueueDisplay* display = Display();
    if (row.id != kColumnListId || display == nullptr) {
        return CFunctionPage::SaveRow(row);
    }
    // The columns are built anew in the order of the rows, so a pointer to an earlier entry must
    // not be held across a save.
    display->m_columns.clear();
    for (int i = 0; i < Columns()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Columns()->topLevelItem(i);
        display->m_columns.push_back(
            std::make_unique<CColumnDef>(item->data(0, Qt::UserRole).toInt(), StoredText(item->text(0))));
    }
    return true;
}

void CE911CallQueueDisplayPage::OnControlEvent(int id) {
    if (Display() == nullptr) {
        return;
    }
    // The ids 1235 to 1237 are treated as one group: 1237 opens the days edit for typing, 1235 and
    // 1236 make it read-only.
    if (id >= kRingingId && id <= kDroppedId) {
        ShowDaysOld(id == kDroppedId);
    } else if (id == kAddId || id == kInsertId) {
        OnAddOrInsert(id == kInsertId);
    } else if (id == kDeleteId) {
        OnDelete();
    }
}

void CE911CallQueueDisplayPage::OnAddOrInsert(bool insert) {
    const int selected = SelectedRow(Columns());
    // Only inserting needs a selected row; adding goes to the end whatever is selected.
    if (insert && selected < 0) {
        page_messages::Show("Select a column to insert before");
        return;
    }
    // If the layout gave no fields, the dialog has nothing to choose and refuses OK each time.
    CCallQueueColumnDlg dialog(m_layout, this);
    if (dialog.exec() == QDialog::Accepted) {
        // Inserting with row 2 selected puts the new column at 2 and moves the old one to 3; -1
        // appends.
        InsertColumnRow(insert ? selected : -1, dialog.m_strLabel, dialog.m_nAliField);
    }
}

void CE911CallQueueDisplayPage::OnDelete() {
    const int selected = SelectedRow(Columns());
    if (selected < 0) {
        page_messages::Show("Select a column to delete.");
        return;
    }
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here or it would
    // leak.
    delete Columns()->takeTopLevelItem(selected);
}
