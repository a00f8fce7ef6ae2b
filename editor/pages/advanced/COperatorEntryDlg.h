#pragma once

#include <string>

#include <QDialog>

class COpPasswordList;
class QLineEdit;

// "Add A New Operator" / "Edit Operator Settings" (dialog 305): the
// operator's name (790), login id (788) and password (789, shown as dots).
// OK refuses an empty name or login id, an empty password when adding, and
// when adding a login id the saved login list already holds. The typed
// password is handed out once (TakePassword) and the field emptied, so it
// lives only until the page hashes it.
class COperatorEntryDlg : public QDialog {
public:
    static constexpr int kDialogId = 305;

    COperatorEntryDlg(const COpPasswordList& logins, bool editMode, QWidget* parent);
    ~COperatorEntryDlg() override;

    void accept() override;

    // The typed password (empty: keep the old one when editing); the field
    // is emptied.
    std::string TakePassword();

    std::string m_strOperatorName;
    std::string m_strLoginId;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const COpPasswordList& m_logins;
    bool m_bEditMode;
    QLineEdit* m_name;
    QLineEdit* m_login;
    QLineEdit* m_password;
};
