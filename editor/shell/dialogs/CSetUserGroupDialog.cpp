/*
 * Edits which group is current and the user name kept for each group, working on a private copy of
 * the registry. One entry, m_entry, holds the group on screen. Switching groups writes that entry
 * back to the copy and loads the next one, so names typed for several groups survive until OK.
 * Accepting stores the last entry, copies everything to the caller's registry and then runs the
 * save callback; cancelling leaves the registry as it was.
 */
#include "editor/shell/dialogs/CSetUserGroupDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/dialogs/CNewGroupDialog.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/ParentedDialog.h"

// The registry is held by reference and written in accept, so it must outlive the dialog.
CSetUserGroupDialog::CSetUserGroupDialog(CGroupInfo& registry, std::function<bool()> save, QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Set User Group"), m_registry(registry), m_save(std::move(save)) {
    EnsureGroupsFolder();
    m_groups.CopyFrom(registry);
    if (const CGroupData* current = m_groups.FindGroup(m_groups.m_strCurrentGroup);
        current != nullptr && !m_groups.m_strCurrentGroup.empty()) {
        m_entry.CopyFrom(*current);
    }
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_user = AddControl<QLineEdit>(this, "577");
    m_user->setMaxLength(30);
    form->addRow(QStringLiteral("User Name:"), m_user);
    m_combo = AddControl<QComboBox>(this, "589");
    form->addRow(QStringLiteral(" Set User Group to:"), m_combo);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    m_cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    m_newGroup = AddControl<QPushButton>(this, "640", QStringLiteral("Create New Group"));
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_newGroup);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CSetUserGroupDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CSetUserGroupDialog::reject);
    connect(m_newGroup, &QPushButton::clicked, this, &CSetUserGroupDialog::OnCreateGroup);
    connect(m_combo, &QComboBox::currentTextChanged, this, &CSetUserGroupDialog::ChooseGroup);

    // Filling the combo and setting its index emit currentTextChanged. The flag stops ChooseGroup
    // from storing the still empty name box over the entry just loaded.
    m_bLoading = true;
    FillComboWithFolders(m_combo, GroupsFolder());
    int row = m_combo->findText(QString::fromStdString(m_groups.m_strCurrentGroup));
    if (row < 0) {
        row = 0;
        m_entry.Reset();
    }
    m_combo->setCurrentIndex(row);
    // Reading the name back covers the fallback to row 0. With no folders the combo has no current
    // entry and the name is empty, which ChooseGroup and accept both refuse to store under.
    m_groups.m_strCurrentGroup = m_combo->currentText().toStdString();
    m_user->setText(QString::fromStdString(Cp1252ToUtf8(m_entry.m_strUserName)));
    m_bLoading = false;
    if (m_user->text().isEmpty()) {
        m_user->setFocus();
    } else {
        m_cancel->setFocus();
    }
}

void CSetUserGroupDialog::StoreEdit() {
    // Leading and trailing blanks are not part of the name.
    const QString name = m_user->text().trimmed();
    // Names are kept in code page 1252 and converted to UTF-8 for display.
    m_entry.m_strUserName = Utf8ToCp1252(name.toStdString());
}

void CSetUserGroupDialog::ChooseGroup(const QString& group) {
    if (m_bLoading) {
        return;
    }
    // The edit must be stored before the current group changes. With group A shown and "Ann"
    // typed, choosing B files "Ann" under A, and then loads B's entry, or a blank one if B has
    // none.
    StoreEdit();
    const std::string previous = m_groups.m_strCurrentGroup;
    if (!previous.empty()) {
        m_groups.SetGroup(previous, std::make_unique<CGroupData>(&m_entry));
    }
    m_groups.m_strCurrentGroup = group.toStdString();
    if (const CGroupData* entry = m_groups.FindGroup(m_groups.m_strCurrentGroup)) {
        m_entry.CopyFrom(*entry);
    } else {
        m_entry.Reset();
    }
    m_user->setText(QString::fromStdString(Cp1252ToUtf8(m_entry.m_strUserName)));
}

void CSetUserGroupDialog::OnCreateGroup() {
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    m_newGroup->setEnabled(false);
    CParentedDialog<CNewGroupDialog> dialog(nullptr);
    if (dialog.Exec() == QDialog::Accepted && !dialog.Get()->m_strGroupName.empty()) {
        const QString name = QString::fromStdString(dialog.Get()->m_strGroupName);
        if (m_combo->findText(name) < 0) {
            m_combo->addItem(name);
        }
        // An index change runs ChooseGroup, so the name typed for the earlier group is stored
        // first.
        m_combo->setCurrentIndex(m_combo->findText(name));
    }
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    m_newGroup->setEnabled(true);
}

void CSetUserGroupDialog::accept() {
    // ChooseGroup stores a group only when it is left, so the one still on screen has to be stored
    // here.
    StoreEdit();
    m_groups.m_strCurrentGroup = m_combo->currentText().toStdString();
    if (!m_groups.m_strCurrentGroup.empty()) {
        m_groups.SetGroup(m_groups.m_strCurrentGroup, std::make_unique<CGroupData>(&m_entry));
    }
    m_registry.CopyFrom(m_groups);
    // The registry is already updated at this point, so a callback that writes it out sees the new
    // values. An empty callback is skipped.
    if (m_save) {
        m_save();
    }
    QDialog::accept();
}
