#include "editor/shell/dialogs/CScreenOpenDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "editor/shell/design/ScreenFileUtils.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"

CScreenOpenDialog::CScreenOpenDialog(const std::string& group, const std::string& screen, QWidget* parent)
    : CScreenDialogBase(parent, kDialogId, "Screen Open") {
    EnsureGroupsFolder();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Groups:"), this), 0, 0);
    m_groups = AddControl<QListWidget>(this, "589");
    grid->addWidget(m_groups, 1, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Screens:"), this), 0, 1);
    m_screens = AddScreenList(this, "590", false);
    grid->addWidget(m_screens, 1, 1, 3, 1);
    m_count = AddControl<QLabel>(this, "595");
    grid->addWidget(m_count, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Open Screen from Group:"), this), 0, 2);
    m_groupLabel = AddControl<QLabel>(this, "593");
    grid->addWidget(m_groupLabel, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Screen Name:"), this), 2, 2);
    m_name = AddControl<QLineEdit>(this, "592");
    m_name->setMaxLength(12);
    grid->addWidget(m_name, 3, 2);
    auto* message = AddControl<QLabel>(this, "594");
    grid->addWidget(message, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    auto* open = AddControl<QPushButton>(this, "591");
    auto* cancel = AddControl<QPushButton>(this, "2");
    auto* newGroup = AddControl<QPushButton>(this, "570", QStringLiteral("Create New Group"));
    newGroup->setEnabled(false);
    newGroup->hide();
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 0, 1, 3);
    SetQuestionControls(message, open, cancel, QStringLiteral("Open"));

    connect(open, &QPushButton::clicked, this, &CScreenOpenDialog::OnOpen);
    connect(cancel, &QPushButton::clicked, this, &CScreenOpenDialog::reject);
    connect(m_groups, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { ChooseGroup(text.toStdString()); });
    connect(m_screens, &QListWidget::itemClicked, this, &CScreenOpenDialog::OnScreenSelected);
    connect(m_screens, &QListWidget::currentRowChanged, this, &CScreenOpenDialog::OnScreenSelected);
    connect(m_screens, &QListWidget::itemDoubleClicked, this, [this] {
        OnScreenSelected();
        OnOpen();
    });
    connect(m_name, &QLineEdit::textEdited, this, &CScreenOpenDialog::OnNameEdited);

    FillListWithFolders(m_groups, GroupsFolder());
    SelectGivenGroup(m_groups, group);
    if (!screen.empty()) {
        m_name->setText(QString::fromStdString(screen));
    }
    m_name->setFocus();
}

void CScreenOpenDialog::ChooseGroup(const std::string& group) {
    const std::filesystem::path path = GroupPath(group);
    if (ChangeDirAndDrive(path) == 0) {
        return;
    }
    TakeBackQuestion();
    m_strGroupName = group;
    m_groupPath = path;
    m_name->clear();
    m_groupLabel->setText(QString::fromStdString(group));
    m_count->setText(CountText(FillListWithScreens(m_screens, path)));
}

void CScreenOpenDialog::OnScreenSelected() {
    QListWidgetItem* item = m_screens->currentItem();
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
    if (!m_questionPending) {
        const int row = SelectListEntryByName(m_screens, name, 1);
        if (row >= 0) {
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
