#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/shell/dialogs/CScreenDialogBase.h"
#include "model/screens/CGroupData.h"
#include "model/screens/CGroupInfo.h"

class QComboBox;
class QLineEdit;

// "Set User Group": the group the position program runs and the user name of
// each group, edited on a copy of the group registry. OK copies it back and
// saves it through `save`, which reports a failed write.
class CSetUserGroupDialog : public CScreenDialogBase {
public:
    static constexpr int kDialogId = 1540;

    CSetUserGroupDialog(CGroupInfo& registry, std::function<bool()> save, QWidget* parent);

    void accept() override;

    // The working copy of the registry.
    CGroupInfo m_groups;

private:
    void ChooseGroup(const QString& group);
    void OnCreateGroup();
    // Reads the user name edit into the entry being edited.
    void StoreEdit();

    CGroupInfo& m_registry;
    std::function<bool()> m_save;
    CGroupData m_entry;
    QLineEdit* m_user;
    QComboBox* m_combo;
    QPushButton* m_ok;
    QPushButton* m_newGroup;
    bool m_bLoading = false;
};
