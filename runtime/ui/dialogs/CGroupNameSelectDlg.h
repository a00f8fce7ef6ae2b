#pragma once

#include <cstdint>

#include <QDialog>

class CEFJDatabase;
class QListWidget;

// "Select A Group Name": the talk groups of the trunking database by name;
// choosing one ends the dialog with its id.
class CGroupNameSelectDlg : public QDialog {
public:
    enum { IDD = 156, IDC_LIST = 1103 };

    CGroupNameSelectDlg(uint16_t groupId, const CEFJDatabase& database, QWidget* parent);

    // IDOK with the chosen id in groupId, else IDCANCEL and groupId kept.
    static int Run(uint16_t& groupId, const CEFJDatabase& database, QWidget* parent);

    uint16_t GetGroupId() const { return m_groupId; }

private:
    uint16_t m_groupId;
    QListWidget* m_pList;
};
