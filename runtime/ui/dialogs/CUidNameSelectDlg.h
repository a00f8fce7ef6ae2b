#pragma once

#include <cstdint>

#include <QDialog>

class CEFJDatabase;
class QListWidget;

// "Select The Name To Call": the units of the trunking database by name;
// choosing one ends the dialog with its unit id, site and home. "Custom
// UID" (1005) opens the UID call information keypad with them.
class CUidNameSelectDlg : public QDialog {
public:
    enum { IDD = 157, IDC_LIST = 1104, IDC_CUSTOM_UID = 1005 };

    CUidNameSelectDlg(const CEFJDatabase& database, QWidget* parent);

    // The unit whose name is selected first.
    void SetUnitId(uint16_t unitId);
    uint16_t GetUnitId() const { return m_unitId; }
    uint16_t GetSite() const { return m_site; }
    uint16_t GetHome() const { return m_home; }

    // IDOK with the three values, else IDCANCEL and them kept.
    static int Run(const CEFJDatabase& database, QWidget* parent, uint16_t& unitId, uint16_t& site,
                   uint16_t& home);

    void OnCustomUid();

private:
    // The unit of the list row becomes the choice.
    void TakeRow(int row);

    const CEFJDatabase& m_database;
    QListWidget* m_pList;
    uint16_t m_unitId = 0;
    uint16_t m_site = 0;
    uint16_t m_home = 0;
};
