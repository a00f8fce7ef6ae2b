/*
 * Keeps a list widget as the working copy of a key's messages: LoadRow fills it from the function
 * object, the add, insert, edit and delete handlers change only the widget, and SaveRow writes the
 * whole list back. Until SaveRow runs, the function object still holds the old messages. Text
 * passes through ShownText on its way into the widget and through StoredText on its way out, so
 * the two must stay paired. For a function of another type, loading and saving fall to
 * CFunctionPage and button events do nothing.
 */
#include "editor/pages/function/CE911TddMessageListPage.h"

#include <QListWidget>

#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/CTddMessageEditDlg.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "model/functions/CE911TddMessageList.h"

namespace {

using function_controls::kAddId;
using function_controls::kDeleteId;
using function_controls::kEditId;
constexpr int kInsertBeforeId = 1228;

}  // namespace

CE911TddMessageList* CE911TddMessageListPage::Messages() const {
    return dynamic_cast<CE911TddMessageList*>(Function());
}

QListWidget* CE911TddMessageListPage::List() const {
    return ControlAs<QListWidget>(kListId);
}

QWidget* CE911TddMessageListPage::MakeCustomControl(const CPageRow& row) {
    if (row.id != kListId) {
        return CFunctionPage::MakeCustomControl(row);
    }
    auto* list = new QListWidget(this);
    // The handlers below act on one current row, so several selected rows would be ambiguous.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void CE911TddMessageListPage::LoadRow(const CPageRow& row) {
    const CE911TddMessageList* messages = Messages();
    if (row.id != kListId || messages == nullptr) {
        CFunctionPage::LoadRow(row);
        return;
    }
    // Emptied first, so that a second load does not list the messages twice.
    List()->clear();
    for (const std::string& message : messages->m_messages) {
        List()->addItem(ShownText(message));
    }
}

bool CE911TddMessageListPage::SaveRow(const CPageRow& row) {
    CE911TddMessageList* messages = Messages();
    if (row.id != kListId || messages == nullptr) {
        return CFunctionPage::SaveRow(row);
    }
    // Rebuilt in row order, which becomes the stored order; rows keep no link to the messages they
    // came from.
    messages->m_messages.clear();
    for (int i = 0; i < List()->count(); ++i) {
        messages->m_messages.push_back(StoredText(List()->item(i)->text()));
    }
    return true;
}

void CE911TddMessageListPage::OnControlEvent(int id) {
    if (Messages() == nullptr) {
        return;
    }
    if (id == kAddId) {
        OnAdd();
    } else if (id == kInsertBeforeId) {
        OnInsertBefore();
    } else if (id == kEditId) {
        OnEdit();
    } else if (id == kDeleteId) {
        OnDelete();
    }
}

void CE911TddMessageListPage::OnAdd() {
    CTddMessageEditDlg dialog(std::string(), this);
    // An accepted but empty text adds nothing, unlike in OnEdit.
    if (dialog.exec() == QDialog::Accepted && !dialog.m_strText.empty()) {
        List()->addItem(ShownText(dialog.m_strText));
    }
}

void CE911TddMessageListPage::OnInsertBefore() {
    const int selected = List()->currentRow();
    // Qt can have a current row while nothing is selected, so both are tested.
    if (selected < 0 || List()->selectedItems().isEmpty()) {
        page_messages::Show("Please select a message to add before");
        return;
    }
    CTddMessageEditDlg dialog(std::string(), this);
    if (dialog.exec() == QDialog::Accepted && !dialog.m_strText.empty()) {
        // With row 2 selected, the new message becomes row 2 and the old one moves to row 3.
        List()->insertItem(selected, ShownText(dialog.m_strText));
    }
}

void CE911TddMessageListPage::OnEdit() {
    const int selected = List()->currentRow();
    if (selected < 0 || List()->selectedItems().isEmpty()) {
        page_messages::Show("Please select a message to edit first");
        return;
    }
    CTddMessageEditDlg dialog(StoredText(List()->item(selected)->text()), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The edited message keeps its place; an emptied one stays as an empty
    // message.
    List()->item(selected)->setText(ShownText(dialog.m_strText));
}

void CE911TddMessageListPage::OnDelete() {
    const int selected = List()->currentRow();
    if (selected < 0 || List()->selectedItems().isEmpty()) {
        page_messages::Show("Please select a message to delete");
        return;
    }
    // takeItem gives the item up to the caller, so it is deleted here.
    delete List()->takeItem(selected);
}
