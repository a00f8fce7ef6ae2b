#pragma once

#include <string>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class QLabel;
class QLineEdit;
class CTextBox;

// One error log record explained (dialog 117, "Error Explanation"), placed at
// the left screen edge 20 pixels down: the header (1043, the caller's when it
// gives one), the record's list line (1011), its raising time (1045) and date
// (1047), and the explanation file "error%03d.txt" of its code, at most 4095
// bytes (1041).
class CErrorExplanationDlg : public CDialogBase {
public:
    static constexpr int IDD = 117;
    static constexpr size_t kMaxExplanation = 4095;

    CErrorExplanationDlg(QWidget* parent, const CDiagDialogServices& services, const std::string& line,
                         int recordIndex, const std::string& header);

    static int Run(QWidget* parent, const CDiagDialogServices& services, const std::string& line,
                   int recordIndex, const std::string& header);

protected:
    bool OnInitDialog() override;
};
