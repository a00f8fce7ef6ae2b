/*
 * Turns a chosen group and a typed or clicked screen name into the result of an open request. The
 * name box is the one source OnOpen reads: clicks in the screen list copy a name into it, and
 * typing scrolls the list without selecting. Changing the group takes back a waiting question and
 * empties the box. A name that is not listed is accepted only on a second press, after a question.
 */
#include "editor/shell/dialogs/CScreenOpenDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"

CScreenOpenDialog::CScreenOpenDialog(const std::string& group, const std::string& screen, QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Screen Open") {
    EnsureGroupsFolder();
    QPushButton* newGroup = AddScreenPicker(
        {"589", "590", "595", "Open Screen from Group:", "593", "Screen Name:", "592", "594", "591", "Open"});
    newGroup->setEnabled(false);
    newGroup->hide();

    connect(m_action, &QPushButton::clicked, this, &CScreenOpenDialog::OnOpen);
    connect(m_groups, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { ChooseGroup(text.toStdString()); });
    connect(m_screens, &QListWidget::itemClicked, this, &CScreenOpenDialog::OnScreenSelected);
    connect(m_screens, &QListWidget::currentRowChanged, this, &CScreenOpenDialog::OnScreenSelected);
    connect(m_screens, &QListWidget::itemDoubleClicked, this, [this] {
        OnScreenSelected();
        OnOpen();
    });
    connect(m_name, &QLineEdit::textEdited, this, &CScreenOpenDialog::OnNameEdited);

    // The connections are already live, so a selection made while filling can run ChooseGroup,
    // which clears the name box. The given screen must therefore be set after these two calls.
    FillListWithFolders(m_groups, GroupsFolder());
    SelectGivenGroup(m_groups, group);
    if (!screen.empty()) {
        m_name->setText(QString::fromStdString(screen));
    }
    m_name->setFocus();
}

void CScreenOpenDialog::ChooseGroup(const std::string& group) {
    if (TakeGroup(group, &CountText)) {
        TakeBackQuestion();
        m_name->clear();
    }
}

void CScreenOpenDialog::OnScreenSelected() {
    QListWidgetItem* item = m_screens->currentItem();
    // A row that is current but not selected must not overwrite what the user typed.
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    m_bFollowEdit = false;
    m_name->setText(QString::fromStdString(EntryName(item->text().toStdString())));
    m_bFollowEdit = true;
}

void CScreenOpenDialog::OnNameEdited(const QString& text) {
    TakeBackQuestion();
    if (!m_bFollowEdit || text.isEmpty()) {
        return;
    }
    for (int i = 0; i < m_screens->count(); ++i) {
        if (m_screens->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_screens->scrollToItem(m_screens->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void CScreenOpenDialog::OnOpen() {
    const std::string name = m_name->text().toStdString();
    if (name.empty() || m_groupPath.empty()) {
        return;
    }
    // For an unlisted name such as "pump", the first press asks and returns. The second finds the
    // question pending, skips the lookup and accepts with an empty path.
    if (!m_questionPending) {
        const int row = SelectListEntryByName(m_screens, name, 1);
        if (row >= 0) {
            // The lookup ignores case, so the path takes the spelling of the file on disk.
            m_screenPath = ResolveCaseInsensitive(m_groupPath, name + ".scn");
            accept();
            return;
        }
        AskQuestion(QStringLiteral("Cannot find screen.\nCreate a new screen?"));
        return;
    }
    TakeBackQuestion();
    m_screenPath.clear();
    accept();
}

void CScreenOpenDialog::OnQuestionWithdrawn() {
    m_name->selectAll();
    m_name->setFocus();
}
