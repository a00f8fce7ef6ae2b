#pragma once

#include <QDialog>

// The modal question asked at start-up when the card device cannot be opened
// or reached: "Demo Mode" (IDOK) continues without cards, "Exit" (IDCANCEL,
// also Escape) ends the program. Its "Diagnostics" button (1002: Demo Mode
// with the diagnostics opened) shows only when the caller offers it: the
// start-up thread does, when the card device opened but its interface card
// does not answer; the main window's start-up, with no device, does not.
class CCicNotRespondingDlg : public QDialog {
public:
    enum { IDD = 138, IDC_DIAGNOSTICS = 1002 };
    enum class EDiagnostics { Hidden, Offered };

    explicit CCicNotRespondingDlg(QWidget* parent = nullptr, EDiagnostics diagnostics = EDiagnostics::Hidden);

    // Runs the dialog with its Diagnostics button for the start-up thread
    // (through the message-box host, which serves the thread's question on
    // the main thread); returns IDOK, IDCANCEL or IDC_DIAGNOSTICS.
    static int RunWithDiagnostics(QWidget* parent);

    // Asks the operator through the message-box host, so that start-up can
    // be answered by script or run without a screen (the default answer is
    // Demo Mode). Returns IDOK or IDCANCEL; any other answer counts as Exit.
    static int Ask(QWidget* parent = nullptr);

    void reject() override;
};
