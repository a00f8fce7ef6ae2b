#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

// One phone book entry (name, number, FAX number, comments) with the
// number of entries beside it; each field is typed on the on-screen
// keyboard through its "Edit" button.
class CPhoneBookEntryDlg : public QDialog {
public:
    enum {
        IDD = 151,
        IDC_NAME = 1024,
        IDC_NUMBER = 1025,
        IDC_FAX = 1026,
        IDC_COMMENTS = 1027,
        IDC_COUNT = 1073
    };

    explicit CPhoneBookEntryDlg(QWidget* parent);

    // The caller fills these before the dialog runs and reads them after OK.
    std::string m_strFax;
    std::string m_strName;
    std::string m_strNumber;
    std::string m_strComments;
    std::string m_strCount;

    // Runs the dialog; IDOK with the edited texts in the dialog's strings.
    int Run();

    // An "Edit" button: the keyboard with the field's prompt and text.
    void OnEdit(int buttonId);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* Edit(int id) const;
};

// "Enter A Name To Search For": one name typed on the on-screen keyboard.
class CPhoneBookSearchDlg : public QDialog {
public:
    enum { IDD = 154, IDC_NAME = 1072, IDC_EDIT = 1005 };

    explicit CPhoneBookSearchDlg(QWidget* parent);

    std::string m_strName;

    // Runs the dialog; IDOK with the name in m_strName.
    int Run();

    void OnEdit();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_pName;
};
