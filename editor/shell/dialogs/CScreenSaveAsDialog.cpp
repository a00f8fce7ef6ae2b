/*
 * Turns a group and a typed name into the path a screen will be saved under, asking before an
 * existing screen is replaced. Names are lower-cased and checked before anything else happens, and
 * a rejected name is selected in the box for correction. A group can also be made from here
 * through a nested dialog, whose result is put in the group list and selected, so that it takes
 * the same route as a click on a group.
 */
#include "editor/shell/dialogs/CScreenSaveAsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/dialogs/CNewGroupDialog.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"
#include "widgets/ParentedDialog.h"

CScreenSaveAsDialog::CScreenSaveAsDialog(const std::string& group, const std::string& screen, QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Screen Save As") {
    EnsureGroupsFolder();
    m_newGroup = AddScreenPicker({"569", "574", "576", "Put Screen in Group:", "572",
                                  "Enter Screen Name:", "575", "580", "581", "Save"});

    connect(m_action, &QPushButton::clicked, this, &CScreenSaveAsDialog::OnSave);
    connect(m_newGroup, &QPushButton::clicked, this, &CScreenSaveAsDialog::OnCreateGroup);
    connect(m_groups, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { ChooseGroup(text.toStdString()); });
    connect(m_screens, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_name->setText(QString::fromStdString(EntryName(item->text().toStdString())));
        // Clearing the selection leaves the name box as the sole sign of the choice.
        m_screens->clearSelection();
    });
    connect(m_name, &QLineEdit::textEdited, this, [this] { TakeBackQuestion(); });

    FillListWithFolders(m_groups, GroupsFolder());
    SelectGivenGroup(m_groups, group);
    // Setting text from code does not emit textEdited, so this cannot count as an edit that
    // withdraws a question.
    m_name->setText(QString::fromStdString(screen));
    m_name->selectAll();
    m_name->setFocus();
}

void CScreenSaveAsDialog::ChooseGroup(const std::string& group) {
    TakeGroup(group, &CountText);
}

void CScreenSaveAsDialog::OnSave() {
    const std::string name = ToLowerAscii(m_name->text().toStdString());
    if (name.empty()) {
        return;
    }
    // The lower-cased name goes back into the box before the check, because the error positions
    // found below are applied to the text shown there.
    m_name->setText(QString::fromStdString(name));
    std::string text;
    int selStart = 0;
    int selEnd = 0;
    if (ValidateScreenName(name, kAllowed, kFirst, text, selStart, selEnd) == 0) {
        TakeBackQuestion();
        m_message->setText(QString::fromStdString(text));
        // A negative end means the rest of the text. With "9pump", start 0 and end -1 select all 5
        // characters, while start 2 and end 3 select one.
        m_name->setSelection(selStart, (selEnd < 0 ? m_name->text().size() : selEnd) - selStart);
        m_name->setFocus();
        return;
    }
    if (m_groupPath.empty()) {
        return;
    }
    // A pending question makes this press the answer yes, so the list is not searched again.
    if (!m_questionPending && SelectListEntryByName(m_screens, name, 0) >= 0) {
        AskQuestion(QStringLiteral("Replace existing screen?"));
        return;
    }
    TakeBackQuestion();
    // An existing screen of another case is the one replaced.
    m_screenPath = ResolveCaseInsensitive(m_groupPath, name + ".scn");
    accept();
}

void CScreenSaveAsDialog::OnCreateGroup() {
    // The buttons stay disabled while the nested dialog runs. Each outcome falls through to the
    // lines that enable them again.
    m_action->setEnabled(false);
    m_cancel->setEnabled(false);
    m_newGroup->setEnabled(false);
    CParentedDialog<CNewGroupDialog> dialog(nullptr);
    if (dialog.Exec() == QDialog::Accepted && !dialog.Get()->m_strGroupName.empty()) {
        const std::string name = dialog.Get()->m_strGroupName;
        if (ChangeDirAndDrive(dialog.Get()->m_groupPath) != 0) {
            QList<QListWidgetItem*> found =
                m_groups->findItems(QString::fromStdString(name), Qt::MatchExactly);
            if (found.isEmpty()) {
                m_groups->addItem(QString::fromStdString(name));
                found = m_groups->findItems(QString::fromStdString(name), Qt::MatchExactly);
            }
            // Making the row current emits currentTextChanged and so runs ChooseGroup. A row that
            // is already current emits nothing.
            m_groups->setCurrentItem(found.first());
        }
    }
    m_action->setEnabled(true);
    m_cancel->setEnabled(true);
    m_newGroup->setEnabled(true);
}

void CScreenSaveAsDialog::OnQuestionWithdrawn() {
    m_name->selectAll();
    m_name->setFocus();
    m_screens->clearSelection();
}
