#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"

// "Screen Open": picks a group and a screen in it. After OK the screen path
// names the chosen file, or is empty when the user asked for a new screen
// in the group.
class CScreenOpenDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 1537;

    CScreenOpenDialog(const std::string& group, const std::string& screen, QWidget* parent);

private:
    void ChooseGroup(const std::string& group);
    void OnScreenSelected();
    void OnNameEdited(const QString& text);
    void OnOpen();
    void OnQuestionWithdrawn() override;

    // Typing scrolls the screen list to the first screen it begins.
    bool m_bFollowEdit = true;
};
