#pragma once

#include <QDialog>

// The modal question asked at start-up when the card device cannot be opened
// or reached: "Demo Mode" (IDOK) continues without cards, "Exit" (IDCANCEL,
// also Escape) ends the program. Its Diagnostics button stays hidden.
class CCicNotRespondingDlg : public QDialog {
public:
    enum { IDD = 138, IDC_DIAGNOSTICS = 1002 };

    explicit CCicNotRespondingDlg(QWidget* parent = nullptr);

    // Asks the operator through the message-box host, so that start-up can
    // be answered by script or run without a screen (the default answer is
    // Demo Mode). Returns IDOK or IDCANCEL; any other answer counts as Exit.
    static int Ask(QWidget* parent = nullptr);

    void reject() override;
};
