#pragma once

#include <QDialog>

#include "control/Lumox12Ids.h"

// The control's About box (dialog 100): its icon, two lines about the
// control and OK.
class CLumox12AboutDlg : public QDialog {
    Q_OBJECT

public:
    enum { IDD = Lumox12Ids::kAboutDialog };
    static constexpr const char* kCaption = "About Lumox12 Control";
    static constexpr const char* kLine1 = "Lumox12 Key Button Control, Version 1.0";
    static constexpr const char* kLine2 = "Key button control of the VEXL dispatch console";

    explicit CLumox12AboutDlg(QWidget* parent = nullptr);

    // Shows the box modally through the message-box host.
    static int Run(QWidget* parent = nullptr);
};
