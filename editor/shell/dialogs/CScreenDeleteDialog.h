#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"

// "Screen Delete": deletes the screens selected in a group after a second
// press of "Delete"; a group left without screens goes too.
class CScreenDeleteDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 1538;

    CScreenDeleteDialog(const std::string& group, const std::string& screen, CScreenHooks hooks,
                        QWidget* parent);

    void reject() override;

    std::string m_strGivenGroup;

private:
    void FillGroups();
    void ChooseGroup(const QString& group);
    void OnSelection();
    void OnDelete();

    CScreenHooks m_hooks;
    bool m_bConfirmPending = false;
};
