/*
 * Keeps a tree widget and the display's m_voterList in step, with row i of the tree showing
 * element i of the vector. The tree is filled once when the controls are made; afterwards Add,
 * Edit and Delete change the vector first and then the matching tree row. Add and Edit get their
 * values from CVoterEntryDialog and write them to the model as soon as it is accepted. Each index
 * taken from the tree is used directly on the vector, so the two orders must not diverge.
 */
#include "editor/pages/function/CVoterSetupPage.h"

#include <QTreeWidget>

#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/CVoterEntryDialog.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/functions/CAniVotedDisplay.h"
#include "platform/CMessageBox.h"

namespace {

using function_controls::kAddId;
using function_controls::kDeleteId;
using function_controls::kEditId;
constexpr int kListId = 1194;

}  // namespace

// Null when the page's function is of another type, which is why the handlers test it before doing
// anything.
CAniVotedDisplay* CVoterSetupPage::Display() const {
    return dynamic_cast<CAniVotedDisplay*>(Function());
}

QTreeWidget* CVoterSetupPage::List() const {
    return ControlAs<QTreeWidget>(kListId);
}

void CVoterSetupPage::OnControlsMade() {
    QTreeWidget* list = List();
    CAniVotedDisplay* display = Display();
    if (list == nullptr || display == nullptr) {
        return;
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(
        {QStringLiteral("Voter Channel"), QStringLiteral("Port"), QStringLiteral("Select Channel")});
    // Column widths are multiples of this measure, so they follow the font: with m at 10 they are
    // 80, 40 and 80.
    const int m = GetTextWidthOfM(list);
    list->setColumnWidth(0, 8 * m);
    list->setColumnWidth(1, 4 * m);
    list->setColumnWidth(2, 8 * m);
    list->headerItem()->setTextAlignment(1, Qt::AlignHCenter);
    for (size_t i = 0; i < display->m_voterList.size(); ++i) {
        // The blank item is added first because ShowRow only fills an item that exists.
        list->addTopLevelItem(new QTreeWidgetItem);
        ShowRow(static_cast<int>(i));
    }
}

// Callers must have checked List() and Display() and pass an index valid in the vector. A null
// entry leaves its row blank but still in place, so later rows keep their numbers.
void CVoterSetupPage::ShowRow(int row) {
    QTreeWidgetItem* item = List()->topLevelItem(row);
    const CAniVotedListEntry* entry = Display()->m_voterList[static_cast<size_t>(row)].get();
    if (item == nullptr || entry == nullptr) {
        return;
    }
    item->setText(0, ShownText(entry->m_strVoterChannel));
    item->setText(1, QString::number(entry->m_nVoterPort));
    item->setTextAlignment(1, Qt::AlignHCenter);
    item->setText(2, ShownText(entry->m_strSelectChannel));
}

void CVoterSetupPage::OnControlEvent(int id) {
    if (id == kAddId) {
        OnAdd();
    } else if (id == kEditId) {
        OnEdit();
    } else if (id == kDeleteId) {
        OnDelete();
    }
}

void CVoterSetupPage::OnAdd() {
    CAniVotedDisplay* display = Display();
    if (display == nullptr || List() == nullptr) {
        return;
    }
    // The null entry makes the dialog start a new row and compare it with every existing one.
    CVoterEntryDialog dialog(nullptr, &display->m_voterList, Services().map, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    auto entry = std::make_unique<CAniVotedListEntry>();
    entry->m_strVoterChannel = dialog.m_strVoterChannel;
    // The dialog accepts only 1 to 8, so narrowing from long loses nothing.
    entry->m_nVoterPort = static_cast<int32_t>(dialog.m_nPort);
    entry->m_strSelectChannel = dialog.m_strSelectChannel;
    display->m_voterList.push_back(std::move(entry));
    List()->addTopLevelItem(new QTreeWidgetItem);
    // The new element is the last one: when the vector has grown to 3 entries, this fills row 2.
    ShowRow(static_cast<int>(display->m_voterList.size()) - 1);
}

void CVoterSetupPage::OnEdit() {
    CAniVotedDisplay* display = Display();
    if (display == nullptr || List() == nullptr) {
        return;
    }
    const int row = GetSingleSelection(List());
    // The selection is tested before it is used as an index, and a blank row with no entry behind
    // it cannot be edited.
    if (row < 0 || display->m_voterList[static_cast<size_t>(row)] == nullptr) {
        return;
    }
    CAniVotedListEntry& entry = *display->m_voterList[static_cast<size_t>(row)];
    // Passing the entry itself lets the duplicate check skip it. The entry stays unchanged until
    // the dialog is accepted, so cancelling needs no undo.
    CVoterEntryDialog dialog(&entry, &display->m_voterList, Services().map, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    entry.m_strVoterChannel = dialog.m_strVoterChannel;
    entry.m_nVoterPort = static_cast<int32_t>(dialog.m_nPort);
    entry.m_strSelectChannel = dialog.m_strSelectChannel;
    ShowRow(row);
}

void CVoterSetupPage::OnDelete() {
    CAniVotedDisplay* display = Display();
    if (display == nullptr || List() == nullptr) {
        return;
    }
    const int row = GetSingleSelection(List());
    if (row < 0) {
        return;
    }
    if (CMessageBox::Show("Are you sure you wish to delete this item?", page_messages::kCaption,
                          MessageButtons::OkCancel, MessageIcon::Question) != IDOK) {
        return;
    }
    // Erasing destroys the entry and moves later ones down by one; removing the same tree row does
    // likewise. After row 1 of three goes, the old row 2 is row 1 in both.
    display->m_voterList.erase(display->m_voterList.begin() + row);
    // takeTopLevelItem only detaches the item and hands over its ownership, so it must be deleted
    // here.
    delete List()->takeTopLevelItem(row);
}
