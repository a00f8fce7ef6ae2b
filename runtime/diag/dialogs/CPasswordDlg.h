#pragma once

#include <optional>
#include <string>

#include <QString>

#include "runtime/diag/dialogs/CDialogBase.h"

class QLineEdit;

// The password pad (dialog 10102, "Password"): a prompt (1232, "Enter
// Password" unless the caller gives another), the entry shown masked in
// 1194, the digit buttons 1005 and 1008 to 1016, OK and Cancel. The entry
// holds at most 10 digits; an eleventh closes the pad as Cancel.
class CPasswordDlg : public CDialogBase {
public:
    static constexpr int IDD = 10102;
    static constexpr int kMaxDigits = 10;

    explicit CPasswordDlg(QWidget* parent, const QString& prompt = QStringLiteral("Enter Password"));

    // The digits entered.
    const std::string& GetEntry() const { return m_entry; }

    // Runs the pad modally (through the message box host, which may answer
    // by itself); the entry when it ended with OK, else nothing.
    static std::optional<std::string> Ask(QWidget* parent, const QString& prompt);

private:
    void OnDigit(char digit);

    std::string m_entry;
    QLineEdit* m_display = nullptr;
};
