#pragma once

#include <QDialog>

class CNotificationHost;

// The modeless notice the main frame shows while the position interface card
// does not answer. Its buttons post their commands to the main frame
// ("Diagnostics" 32773, "Exit" 32791, "Demo Mode" 32842), as often as they
// are pressed; the notice never closes itself, and the main frame hides it
// when the card answers again.
class CPositionNotRespondingDlg : public QDialog {
public:
    enum { IDD = 136, IDC_EXIT = 1004, IDC_DIAGNOSTICS = 1003, IDC_DEMO_MODE = 1005 };

    CPositionNotRespondingDlg(CNotificationHost& mainFrame, QWidget* parent = nullptr);

    // Shows the notice at its place on the screen, keeping its size.
    void ShowNotice();

    // Escape leaves the notice up: only the three choices answer it.
    void reject() override {}
};
