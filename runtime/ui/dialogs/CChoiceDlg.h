#pragma once

#include <QDialog>

// "Select": which record the operator opens from the diagnostics, the
// statistics or the encoder history.
class CChoiceDlg : public QDialog {
public:
    enum { IDD = 134, IDC_STATISTICS = 1264, IDC_ENCODER_HISTORY = 1008 };
    enum { kStatistics = 100, kEncoderHistory = 101, kCancelled = 102 };

    explicit CChoiceDlg(QWidget* parent);

    // 100 "Statistics", 101 "Encoder History", 102 cancelled or closed.
    static int Run(QWidget* parent);

    void reject() override { done(kCancelled); }
};
