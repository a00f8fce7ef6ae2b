#pragma once

#include <string>

#include "runtime/diag/dialogs/CDialogBase.h"

// The integrated circuits a failed DAM test points to (dialog 10110,
// "Indicated Failures"): the DAM number (1161) and the failure text (1022),
// both the caller's.
class CIndicatedFailuresDlg : public CDialogBase {
public:
    static constexpr int IDD = 10110;

    CIndicatedFailuresDlg(QWidget* parent, int damNumber, const std::string& failures);

    static int Run(QWidget* parent, int damNumber, const std::string& failures);
};
