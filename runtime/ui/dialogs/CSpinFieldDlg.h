#pragma once

#include <array>
#include <cstddef>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

// The base of the two dialogs that set a date (and a time) on a touch
// screen: six numbers, each in a read-only two-digit edit, set one at a
// time with a single up-down control that moves from field to field. The
// "Now Setting" button shows the current field's label and moves on to the
// next field. Leaving a month field fits the following day field to the
// month's days (the year is the field after the day).
class CSpinFieldDlg : public QDialog {
public:
    static constexpr size_t kFieldCount = 6;

    // One number: its value, edit, range and label.
    struct CSpinField {
        int value = 0;
        QLineEdit* edit = nullptr;
        int minimum = 0;
        int maximum = 0;
        const char* label = "";
        bool month = false;
    };

    int GetFieldValue(size_t field) const { return m_fields.at(field).value; }
    size_t GetCurrentField() const { return m_current; }

    // "Now Setting": the current field takes the up-down position, a month
    // fits its days, and the next field (after the last, the first) is
    // selected.
    void OnNowSetting();

protected:
    CSpinFieldDlg(QWidget* parent, int spinId, int nowSettingId);

    // Sets up field i with its edit's control id, place (dialog units of an
    // 8 point font), range and label, showing the value.
    void SetUpField(size_t i, int editId, int x, int y, int value, int minimum, int maximum,
                    const char* label, bool month = false);
    // Places the up-down control and the "Now Setting" button.
    void PlaceControls(int spinX, int spinY, int buttonX, int buttonY, int buttonWidth);
    // Makes field i current: the up-down edits it within its range, the
    // button shows its label, its edit is selected and has the focus.
    void SelectField(size_t i);
    // The current field takes the up-down position.
    void TakeSpinPosition();
    // Lowers a day field above the days of its month; the day field of the
    // month field i.
    void FitDays(size_t monthField);

    std::array<CSpinField, kFieldCount> m_fields{};

private:
    void ShowValue(size_t i);

    QSpinBox* m_spin;
    QPushButton* m_nowSetting;
    size_t m_current = 0;
};
