#pragma once

#include <array>
#include <cstdint>

#include <QTimer>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CCardDef;

// The loop-start test of a QTI line (dialog 144, "QTI Loop Test"): 157/2
// with the line, answered by 157/3 (message 1058) within 1 s, else "Timed
// out". Every way out stops the wait and empties the line test slot.
class CQtiLoopTestDlg : public CDialogBase {
public:
    static constexpr int IDD = 144;
    static constexpr int kReplyWaitMs = 1000;
    static constexpr uint32_t kMsgReply = 1058;

    CQtiLoopTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card);
    ~CQtiLoopTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card);

    QString Status(int line) const;
    bool IsTesting() const { return m_timer.isActive(); }

    void OnStart();
    void OnReply();
    void OnTimeout();
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    int ChosenLine() const;
    void EndTest(const QString& status);

    CDiagDialogServices m_services;
    CDiagTestHold m_hold;
    uint16_t m_cardIndex;
    QTimer m_timer{this};
    std::array<QRadioButton*, 4> m_radios{};
    std::array<QLabel*, 4> m_statuses{};
    QPushButton* m_start = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_ok = nullptr;
    int m_line = 0;
};
