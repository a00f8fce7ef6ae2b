#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <QDialog>
#include <QString>

#include "widgets/CWaitCursor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the screen dialogs ask of the editor about open screens: close one
// whose file is about to be replaced or deleted (true when one was open),
// and open one again after it was replaced.
struct CScreenHooks {
    std::function<bool(const std::filesystem::path&)> closeOpenScreen;
    std::function<void(const std::filesystem::path&)> openScreen;
};

// What the screen and group dialogs share: the caption, the groups folder,
// the screen lists and their count texts, and the question protocol (a
// question in the message label, the action button renamed "Yes" and
// Cancel "No", the mouse pointer on "No"; "No" or typing takes it back).
class CScreenDialogBase : public QDialog {
public:
    bool QuestionPending() const { return m_questionPending; }

    // "c:\vexl\groups\<group>" under the root, found whatever its case;
    // empty for a name that is not one plain folder name.
    static std::filesystem::path GroupPath(const std::string& group);
    // Makes sure the groups folder exists: when it cannot be entered, makes
    // the root, the groups folder and the group PRAVION in it.
    static void EnsureGroupsFolder();

    // Count texts of a screen list of `total` entries: plain, selectable
    // after a refill, selectable after a selection change, and the copy
    // destination's.
    static QString CountText(int total);
    static QString UnselectedCountText(int total);
    static QString SelectionText(int selected, int total);
    static QString DestinationCountText(int selected, int total);

    // The chosen group and its folder; in Open and Save As also the chosen
    // screen's file.
    std::string m_strGroupName;
    std::filesystem::path m_groupPath;
    std::filesystem::path m_screenPath;

protected:
    CScreenDialogBase(QWidget* parent, int dialogId, const char* name);

    // The control ids and captions of a dialog that picks a group in a list
    // and names a screen in it (Open, Save As).
    struct CScreenPickerIds {
        const char* groups;
        const char* screens;
        const char* count;
        const char* groupCaption;
        const char* groupLabel;
        const char* nameCaption;
        const char* name;
        const char* message;
        const char* action;
        const char* actionText;
    };
    // Lays out the group list, the screen list and its count, the group
    // name, the name edit (12 characters), the message and the action,
    // Cancel and "Create New Group" buttons; answers the last.
    QPushButton* AddScreenPicker(const CScreenPickerIds& ids);
    // Takes over a group when its folder can be made current: its name,
    // folder and label, and the screen list refilled and counted with
    // `countText`. False, and nothing changed, otherwise.
    bool TakeGroup(const std::string& group, QString (*countText)(int));

    // The controls of the question protocol; the action button's own text.
    void SetQuestionControls(QLabel* message, QPushButton* action, QPushButton* cancel,
                             const QString& actionText);
    void AskQuestion(const QString& text);
    // Clears the message and gives both buttons their own names back.
    void TakeBackQuestion();
    // Cancel (and Escape) while a question is pending takes it back and
    // keeps the dialog open; otherwise the dialog ends.
    void reject() override;
    // Called after Cancel took a question back.
    virtual void OnQuestionWithdrawn() {}

    // A screen list that lines up the name, date and time of its entries.
    QListWidget* AddScreenList(QWidget* parent, const char* id, bool multiple);
    // Selects the group of that exact name in a group list, else the first.
    static void SelectGivenGroup(QListWidget* groups, const std::string& group);
    // Moves the mouse pointer onto a button, as a question does.
    static void PointAt(QPushButton* button);

    QLabel* m_message = nullptr;
    QPushButton* m_action = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_questionPending = false;
    // The group list, the screen list, its count, the group name and (in a
    // picker) the screen name edit.
    QListWidget* m_groups = nullptr;
    QListWidget* m_screens = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_groupLabel = nullptr;
    QLineEdit* m_name = nullptr;

private:
    QString m_actionText;
};

// The index of the first entry of a list whose name (the text up to its
// first tab) equals `name` without regard to case; -1 when none. Mode 1
// makes it the current selection, mode 2 adds it to the selection, any
// other mode selects nothing.
int SelectListEntryByName(QListWidget* list, const std::string& name, int mode);
// Fills a list with one screen entry per "*.scn" file of a folder; their number.
int FillListWithScreens(QListWidget* list, const std::filesystem::path& folder);
// Fills a list or combo box with the subfolders of a folder in upper case;
// their number. A list's horizontal extent follows its widest entry.
int FillListWithFolders(QListWidget* list, const std::filesystem::path& folder);
int FillComboWithFolders(QComboBox* combo, const std::filesystem::path& folder);
// Empties a combo box and fills it with the names of the files of a folder
// matching a pattern, each cut at its first period; their number.
int FillComboWithFileTitles(QComboBox* combo, const std::filesystem::path& folder,
                            const std::string& pattern);
