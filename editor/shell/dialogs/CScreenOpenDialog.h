#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"

class QLineEdit;

// "Screen Open": picks a group and a screen in it. After OK the screen path
// names the chosen file, or is empty when the user asked for a new screen
// in the group.
class CScreenOpenDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 1537;

    CScreenOpenDialog(const std::string& group, const std::string& screen, QWidget* parent);

    std::string m_strGroupName;
    std::filesystem::path m_groupPath;
    std::filesystem::path m_screenPath;

private:
    void ChooseGroup(const std::string& group);
    void OnScreenSelected();
    void OnNameEdited(const QString& text);
    void OnOpen();
    void OnQuestionWithdrawn() override;

    QListWidget* m_groups;
    QListWidget* m_screens;
    QLabel* m_count;
    QLineEdit* m_name;
    QLabel* m_groupLabel;
    // Typing scrolls the screen list to the first screen it begins.
    bool m_bFollowEdit = true;
};
