#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

// "Add New Entry": the name, number, fax number and comments of a new
// phone book entry, beside the book's entry count (shown only).
class CPhoneBookEntryAddDlg : public QDialog {
public:
    static constexpr int kTemplateId = 8179;

    CPhoneBookEntryAddDlg(int entryCount, QWidget* parent);

    void accept() override;

    std::string m_strName;
    std::string m_strNumber;
    std::string m_strFax;
    std::string m_strComments;

private:
    QLineEdit* m_pName;
    QLineEdit* m_pNumber;
    QLineEdit* m_pFax;
    QLineEdit* m_pComments;
};
