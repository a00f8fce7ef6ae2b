#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QDialog>

class CE911AliTextDefs;
class QComboBox;
class QLineEdit;

// "Add ALI Text Field" (dialog 318): one named field of the ALI text, its
// start position (832) and length (833), each 1 to the layout's total
// length. A name already laid out is refused when adding, and so is a
// range that shares a position with a field of another name.
class CAliFieldDlg : public QDialog {
public:
    static constexpr int kDialogId = 318;

    CAliFieldDlg(const CE911AliTextDefs& layout, QWidget* parent);

    // Edit mode: the field's name is fixed.
    void SetField(const std::string& name, int32_t start, int32_t length);

    void accept() override;

    std::string m_strFieldName;
    int32_t m_nStart = 1;
    int32_t m_nLength = 1;
    int32_t m_nFieldNumber = -1;

private:
    // The integer of an edit within 1 to the total length, or nothing after
    // the range message.
    std::optional<int32_t> ReadPosition(QLineEdit* edit);

    const CE911AliTextDefs& m_layout;
    bool m_bEditMode = false;
    QComboBox* m_name;
    QLineEdit* m_start;
    QLineEdit* m_length;
};
