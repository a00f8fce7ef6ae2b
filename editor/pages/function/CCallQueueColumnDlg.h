#pragma once

#include <string>

#include <QDialog>

class CE911AliTextDefs;
class QComboBox;
class QLineEdit;

// "Add A Call Queue Column": a column label and the ALI text field the
// column shows, chosen among the fields of the page's ALI text layout.
class CCallQueueColumnDlg : public QDialog {
public:
    static constexpr int kTemplateId = 8241;

    CCallQueueColumnDlg(const CE911AliTextDefs& layout, QWidget* parent);

    // Refuses a column without an ALI field ("Select an ALI field").
    void accept() override;

    std::string m_strLabel;
    int m_nAliField = -1;

private:
    QLineEdit* m_pLabel;
    QComboBox* m_pField;
};
