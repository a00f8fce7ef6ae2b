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
    std::string m_strGroupName;
    std::filesystem::path m_groupPath;

private:
    void FillGroups();
    void ChooseGroup(const QString& group);
    void OnSelection();
    void OnDelete();

    CScreenHooks m_hooks;
    QListWidget* m_groups;
    QListWidget* m_screens;
    QLabel* m_count;
    QLabel* m_groupLabel;
    bool m_bConfirmPending = false;
};
