/*
 * Copies screen files from one group folder to another. Picking a source group refills the source
 * list and rebuilds the destination combo without that group, which in turn loads the destination
 * list. A change of the source selection is mirrored into the destination list, where the selected
 * entries are the files a copy would overwrite. The mirrored state is also kept in each
 * destination entry's Qt::UserRole, so that a click there can be undone. OnCopy looks at the
 * destination selection to decide whether to ask first, then copies file by file.
 */
#include "editor/shell/dialogs/CScreenCopyDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"

namespace {

int SelectedCount(const QListWidget* list) {
    return static_cast<int>(list->selectedItems().size());
}

}  // namespace

// Loads `group` and selects `screen` through the same handlers that serve the user's clicks. A
// group that is not found leaves the first one chosen; an empty or unknown screen name leaves
// nothing selected.
CScreenCopyDialog::CScreenCopyDialog(const std::string& group, const std::string& screen, CScreenHooks hooks,
                                     QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Screen Copy"), m_hooks(std::move(hooks)) {
    EnsureGroupsFolder();
    auto* grid = new QGridLayout(this);
    m_sourceCombo = AddControl<QComboBox>(this, "589");
    grid->addWidget(m_sourceCombo, 0, 0);
    m_source = AddScreenList(this, "590", true);
    grid->addWidget(m_source, 1, 0);
    m_sourceCount = AddControl<QLabel>(this, "595");
    grid->addWidget(m_sourceCount, 2, 0);
    m_destCombo = AddControl<QComboBox>(this, "600");
    grid->addWidget(m_destCombo, 0, 2);
    m_dest = AddScreenList(this, "596", true);
    grid->addWidget(m_dest, 1, 2);
    m_destCount = AddControl<QLabel>(this, "598");
    grid->addWidget(m_destCount, 2, 2);
    auto* copy = AddControl<QPushButton>(this, "591");
    grid->addWidget(copy, 1, 1);
    auto* message = AddControl<QLabel>(this, "594");
    grid->addWidget(message, 3, 0, 1, 3);
    grid->addWidget(
        new QLabel(
            QStringLiteral("To copy to a new group, first use the Save As dialog to create a new group"),
            this),
        4, 0, 1, 3);
    auto* cancel = AddControl<QPushButton>(this, "2");
    grid->addWidget(cancel, 5, 2);
    // The base keeps "Copy >>" as the text that TakeBackQuestion puts back; the button itself
    // starts as "Copy".
    SetQuestionControls(message, copy, cancel, QStringLiteral("Copy >>"));
    copy->setText(QStringLiteral("Copy"));
    copy->setEnabled(false);

    connect(copy, &QPushButton::clicked, this, &CScreenCopyDialog::OnCopy);
    connect(cancel, &QPushButton::clicked, this, &CScreenCopyDialog::reject);
    connect(m_sourceCombo, &QComboBox::currentTextChanged, this, &CScreenCopyDialog::ChooseSource);
    connect(m_destCombo, &QComboBox::currentTextChanged, this, &CScreenCopyDialog::ChooseDestination);
    connect(m_source, &QListWidget::itemSelectionChanged, this, &CScreenCopyDialog::OnSourceSelection);
    connect(m_dest, &QListWidget::itemSelectionChanged, this, &CScreenCopyDialog::KeepDestinationMarks);

    // The signals are already connected, so adding the first folder makes it current and runs
    // ChooseSource. That handler uses both lists, the destination combo and m_action, which must
    // therefore exist by now.
    FillComboWithFolders(m_sourceCombo, GroupsFolder());
    const int row = m_sourceCombo->findText(QString::fromStdString(group));
    // Row 0 is current since the fill and -1 means not found, so just a higher row needs a switch.
    if (row > 0) {
        m_sourceCombo->setCurrentIndex(row);
    }
    if (!screen.empty()) {
        // Signals are on here: OnSourceSelection runs, enables the button and marks the
        // destination.
        SelectListEntryByName(m_source, screen, 2);
    }
    cancel->setFocus();
}

// Switches the source group. When its folder cannot be entered, the old group's path and list stay
// as they were.
void CScreenCopyDialog::ChooseSource(const QString& group) {
    const std::filesystem::path path = GroupPath(group.toStdString());
    if (ChangeDirAndDrive(path) == 0) {
        return;
    }
    m_strSourceGroup = group.toStdString();
    m_sourcePath = path;
    TakeBackQuestion();
    m_action->setEnabled(false);
    {
        CWaitCursor wait;
        // Clearing the old list would otherwise run OnSourceSelection against a half-filled list.
        // Since it does not run, the button and the count are set here by hand.
        const QSignalBlocker block(m_source);
        m_sourceCount->setText(UnselectedCountText(FillListWithScreens(m_source, path)));
    }
    // The source group is never a destination.
    const QString previous = QString::fromStdString(m_strDestGroup);
    {
        // Refilling the combo changes its current text on the way; blocked, it does not load a
        // destination for each step.
        const QSignalBlocker block(m_destCombo);
        FillComboWithFolders(m_destCombo, GroupsFolder());
        m_destCombo->removeItem(m_destCombo->findText(group));
        const int row = m_destCombo->findText(previous);
        // If the new source was the previous destination, findText gives -1 and the first
        // remaining group is taken.
        m_destCombo->setCurrentIndex(row > 0 ? row : 0);
    }
    // Called by hand because the combo was blocked, and needed even for an unchanged destination,
    // whose marks belong to the old source list. With no other group the text is empty and the
    // call returns at once.
    ChooseDestination(m_destCombo->currentText());
}

// Loads the destination list. The refill resets the marks to 0, so MarkDestination has to follow
// it, and the count comes last because it counts those marks.
void CScreenCopyDialog::ChooseDestination(const QString& group) {
    const std::filesystem::path path = GroupPath(group.toStdString());
    if (group.isEmpty() || ChangeDirAndDrive(path) == 0) {
        return;
    }
    m_strDestGroup = group.toStdString();
    m_destPath = path;
    {
        CWaitCursor wait;
        const QSignalBlocker block(m_dest);
        FillListWithScreens(m_dest, path);
    }
    TakeBackQuestion();
    MarkDestination();
    UpdateDestinationCount();
}

// A pending question was about the previous selection, so it is withdrawn before the destination
// is marked anew.
void CScreenCopyDialog::OnSourceSelection() {
    const int selected = SelectedCount(m_source);
    m_sourceCount->setText(SelectionText(selected, m_source->count()));
    TakeBackQuestion();
    m_action->setEnabled(selected > 0);
    MarkDestination();
    UpdateDestinationCount();
}

// Goes through unselected source entries as well, so that deselecting a screen also clears its
// counterpart. Signals are blocked because KeepDestinationMarks would otherwise undo setSelected
// before the new mark is stored.
void CScreenCopyDialog::MarkDestination() {
    const QSignalBlocker block(m_dest);
    for (int i = 0; i < m_source->count(); ++i) {
        const QListWidgetItem* source = m_source->item(i);
        const int row = SelectListEntryByName(m_dest, EntryName(source->text().toStdString()), 0);
        if (row < 0) {
            continue;
        }
        QListWidgetItem* dest = m_dest->item(row);
        const bool wasMarked = dest->data(Qt::UserRole).toInt() != 0;
        dest->setSelected(source->isSelected());
        dest->setData(Qt::UserRole, source->isSelected() ? 1 : 0);
        // Keep a newly marked screen in sight, 11 entries below the top.
        const int top = m_dest->indexAt(QPoint(1, 1)).row();
        // With row 0 on top and a newly marked row 15, 15 > 11 holds and row 4 goes to the top,
        // which leaves row 15 exactly 11 below it. An entry that was marked before does not scroll
        // the list again.
        if (source->isSelected() && !wasMarked && top >= 0 && row > top + 11) {
            m_dest->scrollToItem(m_dest->item(row - 11), QAbstractItemView::PositionAtTop);
        }
    }
}

// Runs when the user clicks in the destination list and restores the selection from the marks. The
// block keeps setSelected from calling this method again, and the scroll position is put back
// afterwards.
void CScreenCopyDialog::KeepDestinationMarks() {
    const QSignalBlocker block(m_dest);
    const int scroll = m_dest->verticalScrollBar()->value();
    for (int i = 0; i < m_dest->count(); ++i) {
        QListWidgetItem* item = m_dest->item(i);
        item->setSelected(item->data(Qt::UserRole).toInt() != 0);
    }
    m_dest->verticalScrollBar()->setValue(scroll);
}

void CScreenCopyDialog::UpdateDestinationCount() {
    m_destCount->setText(DestinationCountText(SelectedCount(m_dest), m_dest->count()));
}

void CScreenCopyDialog::OnCopy() {
    // The first press with something to overwrite just asks. The second press, now labelled "Yes",
    // finds the question pending and goes on; without a match in the destination the copy starts
    // at once.
    if (!m_questionPending && SelectedCount(m_dest) > 0) {
        AskQuestion(QStringLiteral("Replace screens in destination?"));
        return;
    }
    TakeBackQuestion();
    // Either path is empty as long as no folder was entered for that side, for example when there
    // is just one group.
    if (m_sourcePath.empty() || m_destPath.empty()) {
        return;
    }
    int failed = 0;
    {
        CWaitCursor wait;
        for (int i = 0; i < m_source->count(); ++i) {
            const QListWidgetItem* item = m_source->item(i);
            if (!item->isSelected()) {
                continue;
            }
            const std::string name = EntryName(item->text().toStdString());
            const std::filesystem::path from = ResolveCaseInsensitive(m_sourcePath, name + ".scn");
            const std::filesystem::path to = ResolveCaseInsensitive(m_destPath, name + ".scn");
            // An open screen is closed before its file is replaced. Both hooks may be unset, and
            // calling an empty std::function throws, hence the tests.
            const bool wasOpen = m_hooks.closeOpenScreen && m_hooks.closeOpenScreen(to);
            // Borrows the count label during the copy; UpdateDestinationCount writes the count
            // back after the loop.
            m_destCount->setText(QStringLiteral("Copying ") + QString::fromStdString(name));
            if (!CopyFileClearReadOnly(from, to)) {
                ++failed;
                continue;
            }
            // A screen new to the destination gets an entry that is already selected and marked,
            // because a repeated copy would now overwrite it and must ask.
            if (SelectListEntryByName(m_dest, name, 0) < 0) {
                const QSignalBlocker block(m_dest);
                auto* added = new QListWidgetItem(item->text(), m_dest);
                added->setSelected(true);
                added->setData(Qt::UserRole, 1);
            }
            if (wasOpen && m_hooks.openScreen) {
                m_hooks.openScreen(to);
            }
        }
    }
    UpdateDestinationCount();
    if (failed > 0) {
        const std::string count = std::to_string(failed) + " screen" + (failed > 1 ? "s" : "");
        CMessageBox::Show("Unable to copy " + count + ".", "Varenta NT - Screen Copy", MessageButtons::Ok,
                          MessageIcon::Information);
    }
    m_cancel->setFocus();
}
