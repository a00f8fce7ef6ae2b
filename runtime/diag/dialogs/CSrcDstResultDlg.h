#pragma once

#include "runtime/diag/dialogs/CDialogBase.h"

// The explanation of a QPL source/destination loop (dialog 503): the general
// text (1306, "qplsrcdst.txt"), the source line's (1004, "qplsrc<n>.txt")
// and the destination line's (1307, "qpldst<n>.txt") from the help folder,
// each at most 4095 bytes and empty when missing; the two line numbers
// counted from 1 in 1308 and 1309.
class CSrcDstResultDlg : public CDialogBase {
public:
    static constexpr int IDD = 503;

    // Lines 0 to 3.
    CSrcDstResultDlg(QWidget* parent, int source, int destination);

    static int Run(QWidget* parent, int source, int destination);
};
