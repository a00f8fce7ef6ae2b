#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"

class QLineEdit;

// "Enter New Group Name:": makes a group folder. After OK the group name and
// the path of the folder made.
class CNewGroupDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 172;

    explicit CNewGroupDialog(QWidget* parent);

    // The message for a failed folder creation, by its error number.
    static QString CreateErrorText(int error);

    // Set by the caller when no group exists yet.
    bool m_bNoGroups = false;
    std::string m_strGroupName;
    std::filesystem::path m_groupPath;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCreate();

    QLineEdit* m_name;
    QLabel* m_messageLabel;
    bool m_bMessageShown = false;
};
