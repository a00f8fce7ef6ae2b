#pragma once

#include <array>
#include <cstdint>

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "Enter UID Call Information": a unit id, site and home typed on a
// keypad into the field its radio chooses. A field takes at most 5 digits
// and 65535: a digit that would pass either is refused with a beep and the
// field keeps its text, so no value wraps round to another unit.
class CUidCallInfoDlg : public QDialog {
public:
    enum { IDD = 158, IDC_UID_RADIO = 1105, IDC_SITE_RADIO = 1109, IDC_HOME_RADIO = 1110, IDC_CLEAR = 1016 };
    enum Field { kUnitId = 0, kSite = 1, kHome = 2 };
    static constexpr int kMaxDigits = 5;

    explicit CUidCallInfoDlg(QWidget* parent);

    // The caller sets the three values before the dialog runs.
    void SetValues(uint16_t unitId, uint16_t site, uint16_t home);
    uint16_t GetUnitId() const { return m_values[kUnitId]; }
    uint16_t GetSite() const { return m_values[kSite]; }
    uint16_t GetHome() const { return m_values[kHome]; }

    // IDOK with the three values taken over, else IDCANCEL and them kept.
    static int Run(QWidget* parent, uint16_t& unitId, uint16_t& site, uint16_t& home);

    // The keypad writes into this field.
    void ChooseField(Field field);
    Field GetChosenField() const { return m_field; }
    // A digit key ('0' to '9').
    void OnDigit(char digit);
    void OnClear();

    void accept() override;

private:
    std::array<uint16_t, 3> m_values{};
    std::array<QLineEdit*, 3> m_edits{};
    std::array<QRadioButton*, 3> m_radios{};
    Field m_field = kUnitId;
};
