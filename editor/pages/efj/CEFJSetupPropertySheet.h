#pragma once

#include <memory>

#include "editor/pages/efj/CEFJTablePage.h"
#include "editor/pages/sheets/CPropertySheet.h"

class QLineEdit;

// "Talk Groups Table": the talk groups and the number of assignable talk
// groups (0 to 64) the trunking keys offer.
class CEFJGroupTablePage : public CEFJTablePage {
public:
    static constexpr int kAssignableId = 714;

    explicit CEFJGroupTablePage(CEFJDatabase& efj);

    bool OnKillActive() override;
    void OnOK() override;

    // The number shown and, after OK, taken.
    int m_nAssignable = 0;

protected:
    void AddOwnControls(QVBoxLayout* layout) override;

private:
    // The number typed, or nothing after the range message.
    std::optional<int> ReadAssignable();

    QLineEdit* m_pAssignable = nullptr;
};

// "Multi-Net II Setup": the sites, talk groups, units and status codes of
// the trunking database. Its pages change the database as they go; the
// number of assignable talk groups is taken on OK.
class CEFJSetupPropertySheet : public CPropertySheet {
public:
    CEFJSetupPropertySheet(CEFJDatabase& efj, QWidget* parent);
    ~CEFJSetupPropertySheet() override;

    CEFJGroupTablePage& GroupPage() { return *m_pGroups; }

private:
    std::unique_ptr<CEFJTablePage> m_pSites;
    std::unique_ptr<CEFJGroupTablePage> m_pGroups;
    std::unique_ptr<CEFJTablePage> m_pUnits;
    std::unique_ptr<CEFJTablePage> m_pStatuses;
};
