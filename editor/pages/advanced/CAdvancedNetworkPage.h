#pragma once

#include <map>
#include <memory>

#include "editor/pages/advanced/CAdvancedSetupPage.h"
#include "model/sidefiles/COpPasswordList.h"

class QTreeWidgetItem;

// "Network" (304): the network server's name and address, and the operator
// logins of OpPWords.dat. Each row of the login list holds its operator's
// entry with the password hashed; the list shows asterisks in its place.
// Once the list was changed, every save of the page writes the file from
// the rows; a page whose list was never changed writes nothing.
class CAdvancedNetworkPage : public CAdvancedSetupPage {
public:
    static constexpr int kAddressId = 782;
    static constexpr int kListId = 783;
    static constexpr int kEditId = 784;
    static constexpr int kDeleteId = 785;
    static constexpr int kAddId = 786;
    static constexpr int kServerNameId = 787;
    // What the password column shows for every operator.
    static constexpr const char* kHiddenPassword = "********";

    CAdvancedNetworkPage();
    ~CAdvancedNetworkPage() override;

protected:
    void OnAdd() override;
    void OnEdit() override;
    void OnDelete() override;
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    bool OnSaved() override;

private:
    QTreeWidgetItem* AddRow(const std::string& loginId, std::unique_ptr<COpPasswordEntry> entry);
    // The one selected row; null after telling the user.
    QTreeWidgetItem* SelectedRow() const;

    // The logins as read or last saved (for the duplicate test of Add).
    COpPasswordList m_logins;
    // Each row's entry.
    std::map<const QTreeWidgetItem*, std::unique_ptr<COpPasswordEntry>> m_rowEntries;
    bool m_bListChanged = false;
};
