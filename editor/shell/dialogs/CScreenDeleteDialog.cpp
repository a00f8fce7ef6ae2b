/*
 * Deletes selected screen files from a group, and the group folder itself once its list is empty.
 * Choosing a group loads its screens through the base's TakeGroup, and the selection enables the
 * button. The first press of that button sets m_bConfirmPending and asks for confirmation, the
 * second does the work. This state is separate from the base's question, so the buttons keep their
 * texts and reject is overridden to handle it. After a group is removed the group list is read
 * again, and the dialog closes when none is left.
 */
#include "editor/shell/dialogs/CScreenDeleteDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"

namespace {

const char* const kCaption = "Varenta NT - Screen Delete";

}  // namespace

// The second parameter, a screen name, is not used: no screen is selected at the start.
CScreenDeleteDialog::CScreenDeleteDialog(const std::string& group, const std::string&, CScreenHooks hooks,
                                         QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Screen Delete"),
      m_strGivenGroup(group),
      m_hooks(std::move(hooks)) {
    EnsureGroupsFolder();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Groups:"), this), 0, 0);
    m_groups = AddControl<QListWidget>(this, "582");
    grid->addWidget(m_groups, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Delete Screens in Group:"), this), 0, 1);
    m_groupLabel = AddControl<QLabel>(this, "584");
    grid->addWidget(m_groupLabel, 0, 2);
    m_screens = AddScreenList(this, "583", true);
    grid->addWidget(m_screens, 1, 1, 1, 2);
    m_count = AddControl<QLabel>(this, "588");
    grid->addWidget(m_count, 2, 1, 1, 2);
    auto* message = AddControl<QLabel>(this, "586");
    grid->addWidget(message, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    auto* del = AddControl<QPushButton>(this, "587");
    auto* cancel = AddControl<QPushButton>(this, "2");
    buttons->addWidget(del);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    SetQuestionControls(message, del, cancel, QStringLiteral("Delete"));
    // Enter does not delete: the confirmation needs a press of the button.
    del->setDefault(false);

    connect(del, &QPushButton::clicked, this, &CScreenDeleteDialog::OnDelete);
    connect(cancel, &QPushButton::clicked, this, &CScreenDeleteDialog::reject);
    connect(m_groups, &QListWidget::currentTextChanged, this, &CScreenDeleteDialog::ChooseGroup);
    connect(m_screens, &QListWidget::itemSelectionChanged, this, &CScreenDeleteDialog::OnSelection);
    // Selects the given group or the first one and loads its screens; m_screens, m_count,
    // m_groupLabel and m_action must be set before this.
    FillGroups();
    cancel->setFocus();
}

void CScreenDeleteDialog::FillGroups() {
    // Blocked so that the refill does not load groups on the way; the one finally selected is
    // loaded by the explicit ChooseGroup call below.
    const QSignalBlocker block(m_groups);
    FillListWithFolders(m_groups, GroupsFolder());
    if (m_groups->count() == 0) {
        return;
    }
    SelectGivenGroup(m_groups, m_strGivenGroup);
    ChooseGroup(m_groups->currentItem()->text());
}

void CScreenDeleteDialog::ChooseGroup(const QString& group) {
    if (TakeGroup(group.toStdString(), &UnselectedCountText)) {
        // TakeGroup refills the screen list with its signals blocked, so OnSelection does not run
        // and the button must be disabled here. On failure the old list stays, and so does the
        // button's state.
        m_action->setEnabled(false);
    }
}

void CScreenDeleteDialog::OnSelection() {
    const int selected = static_cast<int>(m_screens->selectedItems().size());
    m_count->setText(SelectionText(selected, m_screens->count()));
    m_action->setEnabled(selected > 0);
    m_screens->setFocus();
}

// Cancel or Escape during a confirmation withdraws it and keeps the dialog open; the next one
// closes it.
void CScreenDeleteDialog::reject() {
    if (m_bConfirmPending) {
        m_bConfirmPending = false;
        m_message->clear();
        return;
    }
    QDialog::reject();
}

void CScreenDeleteDialog::OnDelete() {
    if (!m_bConfirmPending) {
        m_bConfirmPending = true;
        m_message->setText(QStringLiteral("Please confirm."));
        PointAt(m_cancel);
        m_cancel->setFocus();
        return;
    }
    m_bConfirmPending = false;
    m_message->clear();
    bool failed = false;
    {
        CWaitCursor wait;
        // Taking out selected entries would run OnSelection each time; the count and the button
        // are updated by hand instead.
        const QSignalBlocker block(m_screens);
        // Runs from the end because takeItem moves later entries up: removing row 2 of 5 shifts
        // rows 3 and 4, which were already visited, and leaves rows 0 and 1 in place. The loop
        // stops early when nothing selected is left.
        for (int i = m_screens->count() - 1; i >= 0 && !m_screens->selectedItems().isEmpty(); --i) {
            QListWidgetItem* item = m_screens->item(i);
            if (!item->isSelected()) {
                continue;
            }
            const std::string name = EntryName(item->text().toStdString());
            const std::filesystem::path path = ResolveCaseInsensitive(m_groupPath, name + ".scn");
            // The editor lets go of the screen before its file is removed.
            if (m_hooks.closeOpenScreen) {
                m_hooks.closeOpenScreen(path);
            }
            std::error_code ec;
            // remove also returns false, without an error, when the file does not exist; such an
            // entry stays in the list and counts as failed.
            if (std::filesystem::remove(path, ec)) {
                // takeItem hands the entry over to the caller, so it has to be deleted here.
                delete m_screens->takeItem(i);
                m_count->setText(
                    SelectionText(static_cast<int>(m_screens->selectedItems().size()), m_screens->count()));
            } else {
                failed = true;
            }
        }
    }
    // Entries that could not be deleted are still selected, which keeps the button enabled for
    // another try.
    m_action->setEnabled(!m_screens->selectedItems().isEmpty());
    if (failed) {
        CMessageBox::Show("Unable to delete some screens.", kCaption, MessageButtons::Ok,
                          MessageIcon::Information);
    }
    if (m_screens->count() > 0) {
        return;
    }
    CMessageBox::Show(
        "Deleted all screens in group " + m_strGroupName + ".\nThis group will be deleted also.", kCaption,
        MessageButtons::Ok, MessageIcon::Information);
    // Only an empty folder goes; anything else in it keeps the group.
    std::error_code ec;
    std::filesystem::remove(m_groupPath, ec);
    // Reads the folders from disk again, so a group whose folder could not be removed shows up
    // once more.
    FillGroups();
    if (m_groups->count() > 0) {
        // FillGroups has chosen a group by now; it becomes the one that the next refill selects.
        m_strGivenGroup = m_strGroupName;
        return;
    }
    // No group is left, so the caller finds empty names and an empty path after the dialog closes.
    m_strGroupName.clear();
    m_strGivenGroup.clear();
    m_groupPath.clear();
    QDialog::reject();
}
