#pragma once

#include <string>
#include <string_view>

#include <QDialog>

class QLineEdit;

// "ALI Request": a 12-key pad on which the dispatcher enters the 10-digit
// number whose location is asked for, shown as "(AAA)BBB-CCCC". OK checks
// that all 10 digits are there and, in the "7 Digit Only" request mode,
// that the area code has an NPD digit.
class CAliRequestDlg : public QDialog {
public:
    enum { IDD = 176, IDC_DISPLAY = 1120, IDC_CLEAR = 1121, IDC_BACKSPACE = 1122 };
    static constexpr size_t kDigits = 10;

    // The pad starts with the digits of the last calling number, if any.
    explicit CAliRequestDlg(QWidget* parent);

    // IDOK with the 10 digits in number, else IDCANCEL and number emptied.
    static int Run(std::string& number, QWidget* parent);

    const std::string& GetDigits() const { return m_digits; }
    // The digits laid into the mask "(   )   -    ".
    static std::string Masked(std::string_view digits);

    // The digits of a calling number the pad takes: its digits only, the
    // last ten of them.
    static std::string PadDigits(std::string_view number);

    // A digit key; the system beep and nothing else once 10 are held.
    void OnDigit(char digit);
    void OnClear();
    void OnBackspace();

    void accept() override;

private:
    void ShowDigits();

    QLineEdit* m_pDisplay;
    std::string m_digits;
};
