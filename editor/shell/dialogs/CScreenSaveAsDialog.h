#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"

// "Screen Save As": picks a group (or makes one) and a screen name. After
// OK the group name and the screen path "<group folder>/<name>.scn".
class CScreenSaveAsDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 171;
    static constexpr const char* kAllowed =
        "-_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr const char* kFirst = "_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    CScreenSaveAsDialog(const std::string& group, const std::string& screen, QWidget* parent);

private:
    void ChooseGroup(const std::string& group);
    void OnSave();
    void OnCreateGroup();
    void OnQuestionWithdrawn() override;

    QPushButton* m_newGroup;
};
