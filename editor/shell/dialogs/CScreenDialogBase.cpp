/*
 * Gives the screen dialogs their common parts: group paths, list filling, count texts and a yes/no
 * question asked inside the dialog. A derived dialog registers its label and buttons with
 * SetQuestionControls, directly or through AddScreenPicker, before it asks anything. AskQuestion
 * then just changes state and returns; the answer arrives as the next press of the action button,
 * whose handler has to check m_questionPending, or as a call of reject. The fill functions leave
 * signals on, so callers that do not want their handlers to run must block them.
 */
#include "editor/shell/dialogs/CScreenDialogBase.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionViewItem>

#include <algorithm>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"
#include "widgets/CTabStopDelegate.h"

namespace fs = std::filesystem;

namespace {

// A screen entry's name, date and time stand at two tab stops: (base unit
// / 4) x 23 and x 40 dialog units, with the system's base unit of 8, a
// dialog unit being a quarter of the list font's average character width.
QList<qreal> ScreenListStops(const QStyleOptionViewItem& option) {
    // The arithmetic is in whole numbers, and the cast comes after the division. With an average
    // character width of 7, the stops are 2 * 23 * 7 / 4 = 80 (80.5 cut off) and 2 * 40 * 7 / 4 =
    // 140.
    constexpr int kBaseUnit = 8;
    const int unit = option.fontMetrics.averageCharWidth();
    const auto stop = [unit](int units) { return static_cast<qreal>(kBaseUnit / 4 * units * unit / 4); };
    return {stop(23), stop(40)};
}

}  // namespace

// The dialog's number becomes its object name, as text.
CScreenDialogBase::CScreenDialogBase(QWidget* parent, int dialogId, const char* name) : QDialog(parent) {
    setObjectName(QString::number(dialogId));
    setWindowTitle(QStringLiteral("Varenta NT  -  ") + QLatin1String(name));
}

// The name is checked before it is joined to the groups folder, so a name with more than one path
// part cannot lead out of that folder.
fs::path CScreenDialogBase::GroupPath(const std::string& group) {
    if (!IsSinglePlainComponent(group)) {
        return {};
    }
    return ResolveCaseInsensitive(GroupsFolder(), group);
}

void CScreenDialogBase::EnsureGroupsFolder() {
    const fs::path groups = GroupsFolder();
    // A non-zero result means the folder could be entered. Trying this also changes the current
    // directory.
    if (ChangeDirAndDrive(groups) != 0) {
        return;
    }
    // Errors are collected in `ec` and dropped: a failure is not reported here, and the
    // constructors carry on with whatever folders exist.
    std::error_code ec;
    fs::create_directories(groups, ec);
    fs::create_directory(ResolveCaseInsensitive(groups, "PRAVION"), ec);
}

QString CScreenDialogBase::CountText(int total) {
    if (total == 0) {
        return QStringLiteral("No screens.");
    }
    if (total == 1) {
        return QStringLiteral("1 Screen.");
    }
    return QStringLiteral("%1 Screens.").arg(total);
}

// Has the signature that TakeGroup expects for its `countText`, so a dialog can pass it directly.
QString CScreenDialogBase::UnselectedCountText(int total) {
    if (total == 0) {
        return QStringLiteral("No screens.");
    }
    if (total == 1) {
        return QStringLiteral("1 Screen.  None selected.");
    }
    return QStringLiteral("%1 Screens. None selected.").arg(total);
}

// An empty list is tested first, so 0 of 0 gives "No screens." and not a selection text. 0 of 5
// gives "5 Screens. None selected." and 2 of 5 gives "2 of 5 screens selected."
QString CScreenDialogBase::SelectionText(int selected, int total) {
    if (total == 0) {
        return QStringLiteral("No screens.");
    }
    if (selected == 0) {
        return UnselectedCountText(total);
    }
    if (total == 1) {
        return QStringLiteral("1 of 1 screen selected.");
    }
    return QStringLiteral("%1 of %2 screens selected.").arg(selected).arg(total);
}

QString CScreenDialogBase::DestinationCountText(int selected, int total) {
    // A list of one entry shows the plain count even when that entry is selected: 1 of 1 gives "1
    // Screen.", while 2 of 5 gives "2 of 5 to be overwritten."
    if (total <= 1 || selected == 0) {
        return CountText(total);
    }
    return QStringLiteral("%1 of %2 to be overwritten.").arg(selected).arg(total);
}

// Must run before AskQuestion, which uses these pointers unchecked. It also makes the action the
// default button, so a dialog where Enter must not trigger it has to switch that off afterwards.
void CScreenDialogBase::SetQuestionControls(QLabel* message, QPushButton* action, QPushButton* cancel,
                                            const QString& actionText) {
    m_message = message;
    m_action = action;
    m_cancel = cancel;
    m_actionText = actionText;
    m_action->setText(actionText);
    m_action->setDefault(true);
    m_cancel->setText(QStringLiteral("Cancel"));
}

void CScreenDialogBase::AskQuestion(const QString& text) {
    m_questionPending = true;
    m_message->setText(text);
    m_action->setText(QStringLiteral("Yes"));
    m_cancel->setText(QStringLiteral("No"));
    PointAt(m_cancel);
    // The keyboard focus goes to "No", so confirming takes a deliberate move to the other button.
    m_cancel->setFocus();
}

void CScreenDialogBase::TakeBackQuestion() {
    // Without a pending question nothing is touched, so handlers can call this on every change,
    // and a message set by other means survives.
    if (!m_questionPending) {
        return;
    }
    m_questionPending = false;
    m_message->clear();
    m_action->setText(m_actionText);
    m_cancel->setText(QStringLiteral("Cancel"));
}

void CScreenDialogBase::reject() {
    if (m_questionPending) {
        // The question is taken back first, so OnQuestionWithdrawn already sees the dialog in its
        // normal state.
        TakeBackQuestion();
        OnQuestionWithdrawn();
        return;
    }
    QDialog::reject();
}

// Just Cancel is connected here. The action button, the lists and the returned "Create New Group"
// button are left for the derived dialog to connect, and the lists are still empty.
QPushButton* CScreenDialogBase::AddScreenPicker(const CScreenPickerIds& ids) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Groups:"), this), 0, 0);
    m_groups = AddControl<QListWidget>(this, ids.groups);
    grid->addWidget(m_groups, 1, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Screens:"), this), 0, 1);
    m_screens = AddScreenList(this, ids.screens, false);
    grid->addWidget(m_screens, 1, 1, 3, 1);
    m_count = AddControl<QLabel>(this, ids.count);
    grid->addWidget(m_count, 4, 1);
    grid->addWidget(new QLabel(QLatin1String(ids.groupCaption), this), 0, 2);
    m_groupLabel = AddControl<QLabel>(this, ids.groupLabel);
    grid->addWidget(m_groupLabel, 1, 2);
    grid->addWidget(new QLabel(QLatin1String(ids.nameCaption), this), 2, 2);
    m_name = AddControl<QLineEdit>(this, ids.name);
    m_name->setMaxLength(12);
    grid->addWidget(m_name, 3, 2);
    auto* message = AddControl<QLabel>(this, ids.message);
    grid->addWidget(message, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    auto* action = AddControl<QPushButton>(this, ids.action);
    auto* cancel = AddControl<QPushButton>(this, "2");
    auto* newGroup = AddControl<QPushButton>(this, "570", QStringLiteral("Create New Group"));
    buttons->addWidget(action);
    buttons->addWidget(cancel);
    buttons->addWidget(newGroup);
    grid->addLayout(buttons, 6, 0, 1, 3);
    SetQuestionControls(message, action, cancel, QLatin1String(ids.actionText));
    // reject is virtual, so a derived dialog's override runs although the base's method is named
    // here.
    connect(cancel, &QPushButton::clicked, this, &CScreenDialogBase::reject);
    return newGroup;
}

// Needs m_groupLabel, m_screens and m_count to exist. The folder is tried before any member is
// changed, which is what leaves the old group intact on failure.
bool CScreenDialogBase::TakeGroup(const std::string& group, QString (*countText)(int)) {
    const fs::path path = GroupPath(group);
    if (ChangeDirAndDrive(path) == 0) {
        return false;
    }
    m_strGroupName = group;
    m_groupPath = path;
    m_groupLabel->setText(QString::fromStdString(group));
    // The refill does not reach the dialog's selection handler, so the caller has to bring its
    // buttons up to date itself.
    const QSignalBlocker block(m_screens);
    m_count->setText(countText(FillListWithScreens(m_screens, path)));
    return true;
}

QListWidget* CScreenDialogBase::AddScreenList(QWidget* parent, const char* id, bool multiple) {
    auto* list = AddControl<QListWidget>(parent, id);
    // setItemDelegate does not take ownership; the list as parent deletes the delegate.
    list->setItemDelegate(new CTabStopDelegate(ScreenListStops, list));
    // In MultiSelection a click toggles one entry and leaves the others as they are.
    list->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    list->setMinimumWidth(220);
    return list;
}

int FillListWithScreens(QListWidget* list, const fs::path& folder) {
    // Painting is off during the refill, so a long list is not redrawn for each entry.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const std::string& name : ListFilesMatching(folder, "*.scn")) {
        auto* item = new QListWidgetItem(QString::fromStdString(ScreenEntryOf(folder / name)), list);
        // 0 means not marked; the copy dialog stores 1 here for entries a copy would replace.
        item->setData(Qt::UserRole, 0);
    }
    list->setUpdatesEnabled(true);
    return list->count();
}

void CScreenDialogBase::SelectGivenGroup(QListWidget* groups, const std::string& group) {
    if (groups->count() == 0) {
        return;
    }
    // The match is case-sensitive, so a name in another case falls back to the first row.
    const QList<QListWidgetItem*> given = groups->findItems(QString::fromStdString(group), Qt::MatchExactly);
    groups->setCurrentRow(given.isEmpty() ? 0 : groups->row(given.first()));
}

void CScreenDialogBase::PointAt(QPushButton* button) {
    const QRect frame = button->rect();
    // QCursor works in screen coordinates, while the button's rectangle is relative to the button.
    QCursor::setPos(button->mapToGlobal(QPoint(frame.center().x() + 8, frame.center().y() + 14)));
}

// Also serves as a plain lookup with mode 0. In modes 1 and 2 the list's signals fire unless the
// caller blocks them.
int SelectListEntryByName(QListWidget* list, const std::string& name, int mode) {
    for (int i = 0; i < list->count(); ++i) {
        const std::string entry = list->item(i)->text().toStdString();
        if (!EqualsIgnoreAsciiCase(EntryName(entry), name)) {
            continue;
        }
        if (mode == 1) {
            list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        } else if (mode == 2) {
            // Leaves the current row alone, and in a MultiSelection list the other selected
            // entries too.
            list->item(i)->setSelected(true);
        }
        return i;
    }
    return -1;
}

int FillListWithFolders(QListWidget* list, const fs::path& folder) {
    list->clear();
    int widest = 0;
    for (const std::string& name : ListGroupFolders(folder)) {
        const QString text = QString::fromStdString(name);
        list->addItem(text);
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(text));
    }
    // The width in pixels is kept as a dynamic property on the list; it is 0 when there are no
    // folders.
    list->setProperty("horizontalExtent", widest);
    return list->count();
}

// The first item added to an empty combo becomes current and signals a text change; the copy
// dialog loads its first source group that way.
int FillComboWithFolders(QComboBox* combo, const fs::path& folder) {
    combo->clear();
    for (const std::string& name : ListGroupFolders(folder)) {
        combo->addItem(QString::fromStdString(name));
    }
    return combo->count();
}

int FillComboWithFileTitles(QComboBox* combo, const fs::path& folder, const std::string& pattern) {
    combo->clear();
    // Taken by value because the name is shortened in place: "A.B.TXT" becomes "A", and a name
    // without a period stays whole.
    for (std::string name : ListFilesMatching(folder, pattern)) {
        const size_t period = name.find('.');
        if (period != std::string::npos) {
            name.resize(period);
        }
        combo->addItem(QString::fromStdString(name), 0);
    }
    return combo->count();
}
