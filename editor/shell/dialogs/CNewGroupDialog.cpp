/*
 * Asks for a group name and creates the group's folder. Typing is upper-cased by a validator, and
 * Create checks the characters, makes sure the groups folder exists and calls mkdir. Only a
 * successful mkdir fills the result fields and accepts; a refused name or a failed mkdir leaves
 * the dialog open with a message and the text selected for correction.
 */
#include "editor/shell/dialogs/CNewGroupDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QValidator>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"

namespace {

// Upper-cases what is typed, as the group name edit does.
class CUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Changes the input in place and accepts everything, so unsuitable characters can be typed and
    // are refused only in OnCreate.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

CNewGroupDialog::CNewGroupDialog(QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Enter New Group Name:") {
    auto* layout = new QVBoxLayout(this);
    m_name = AddControl<QLineEdit>(this, "577");
    m_name->setMaxLength(20);
    m_name->setValidator(new CUpperCaseValidator(m_name));
    layout->addWidget(m_name);
    m_messageLabel = AddControl<QLabel>(this, "579");
    layout->addWidget(m_messageLabel);
    auto* buttons = new QHBoxLayout;
    auto* create = AddControl<QPushButton>(this, "578", QStringLiteral("Create"));
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    create->setDefault(true);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(create, &QPushButton::clicked, this, &CNewGroupDialog::OnCreate);
    connect(cancel, &QPushButton::clicked, this, &CNewGroupDialog::reject);
    // The textEdited signal comes from the user's edits only. The note about missing groups does
    // not set m_bMessageShown, so it stays while the user types.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        if (m_bMessageShown) {
            m_messageLabel->clear();
            m_bMessageShown = false;
        }
    });
    m_name->setFocus();
}

void CNewGroupDialog::showEvent(QShowEvent* event) {
    CScreenDialogBase::showEvent(event);
    if (m_bNoGroups) {
        m_messageLabel->setText(QStringLiteral("(No groups were found.\nPlease create a group.)"));
        return;
    }
    // At the owner's left edge plus 5, its top a quarter of the owner's
    // height above the owner's bottom, kept on the screen. Without a parent
    // the owner is the window active when the dialog opens (the dialog that
    // asked for a new group).
    const QWidget* owner = parentWidget() != nullptr ? parentWidget() : QApplication::activeWindow();
    if (owner == nullptr || owner == this) {
        return;
    }
    const QRect area = owner->frameGeometry();
    // An owner at (100, 100) sized 800 by 600 gives x 105 and y 100 + 600 - 150 = 550.
    QPoint at(area.x() + 5, area.y() + area.height() - area.height() / 4);
    if (const QScreen* screen = owner->screen()) {
        const QRect bounds = screen->geometry();
        const QSize size = frameGeometry().size();
        // The lower bound is applied last, so a dialog larger than the screen keeps its left and
        // top edges visible.
        at.setX(std::max(bounds.x(), std::min(at.x(), bounds.x() + bounds.width() - size.width())));
        at.setY(std::max(bounds.y(), std::min(at.y(), bounds.y() + bounds.height() - size.height())));
    }
    move(at);
}

QString CNewGroupDialog::CreateErrorText(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("Cannot create.  Incorrect disk layout.");
        case EEXIST:
            return QStringLiteral("Group already exists.");
        default:
            return QStringLiteral("Create Group error code %1.\nPlease contact Pravion.").arg(error);
    }
}

void CNewGroupDialog::OnCreate() {
    const std::string name = m_name->text().toUpper().toStdString();
    if (name.empty()) {
        return;
    }
    std::string message;
    int selStart = 0;
    int selEnd = 0;
    if (ValidateScreenName(name, "-._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", nullptr, message, selStart,
                           selEnd) == 0) {
        m_messageLabel->setText(QString::fromStdString(message));
        m_bMessageShown = true;
        // A negative selEnd means up to the end of the text: with 8 characters, selStart 3 and
        // selEnd -1, the last 5 are selected.
        m_name->setSelection(selStart, (selEnd < 0 ? m_name->text().size() : selEnd) - selStart);
        m_name->setFocus();
        return;
    }
    const std::filesystem::path groups = GroupsFolder();
    std::error_code ec;
    // The error is ignored here because mkdir below fails too when the groups folder is missing,
    // and reports ENOENT.
    std::filesystem::create_directories(groups, ec);
    // A group that differs only in case is the same group.
    const std::filesystem::path path = ResolveCaseInsensitive(groups, name);
    // One call both tests and creates, so there is no gap between a check and the creation. With a
    // folder "Lobby" present, typing LOBBY resolves to it and fails with EEXIST.
    if (::mkdir(path.c_str(), 0777) == 0) {
        m_strGroupName = name;
        m_groupPath = path;
        accept();
        return;
    }
    // Nothing may be called between the failed mkdir and this use of errno, or the code could be
    // overwritten.
    m_messageLabel->setText(CreateErrorText(errno));
    m_bMessageShown = true;
    m_name->selectAll();
    m_name->setFocus();
}
