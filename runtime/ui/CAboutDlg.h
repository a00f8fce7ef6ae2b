#pragma once

#include <QDialog>

// "About KelvoNT": the program's icon, its version line and OK.
class CAboutDlg : public QDialog {
public:
    enum { IDD = 100 };
    static constexpr const char* kVersionLine = "KelvoNT Version 5.3.0.0";

    explicit CAboutDlg(QWidget* parent = nullptr);

    // Shows the box modally through the message-box host.
    static int Run(QWidget* parent = nullptr);
};
