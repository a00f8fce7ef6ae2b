#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

// "Add A TDD Message": the text of one canned TDD message. Given a text to
// edit it is captioned "Edit A TDD Message".
class CTddMessageEditDlg : public QDialog {
public:
    static constexpr int kTemplateId = 8237;

    CTddMessageEditDlg(const std::string& text, QWidget* parent);

    void accept() override;

    std::string m_strText;

private:
    QLineEdit* m_pEdit;
};
