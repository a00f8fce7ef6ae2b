#pragma once

#include "runtime/diag/dialogs/CDialogBase.h"

// The warning shown before the program leaves for the editor (dialog 132,
// "Design Mode Warning -- Read Carefully!"): the help folder's
// "exitwarn.txt" whole in the read-only text 1261, and OK.
class CExitWarningDlg : public CDialogBase {
public:
    static constexpr int IDD = 132;

    explicit CExitWarningDlg(QWidget* parent);

    static int Run(QWidget* parent);
};
