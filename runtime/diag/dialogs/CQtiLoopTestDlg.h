#pragma once

#include <array>
#include <cstdint>

#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CCardDef;

// The loop-start test of a QTI line (dialog 144, "QTI Loop Test"): 157/2
// with the line, answered by 157/3 (message 1058) within 1 s, else "Timed
// out". Every way out stops the wait and empties the line test slot.
class CQtiLoopTestDlg : public CReplyTestDlg {
public:
    static constexpr int IDD = 144;
    static constexpr int kLoopStartReplyWaitMs = 1000;
    static constexpr uint32_t kMsgReply = DiagReplyMessage::SourceDest;

    CQtiLoopTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card);

    static int Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card);

    QString Status(int line) const;
    bool IsTesting() const { return m_timer.isActive(); }

    void OnStart();
    void OnReply() override;
    void OnTimeout() override;

private:
    int ChosenLine() const;
    void EndTest(const QString& status);

    uint16_t m_cardIndex;
    std::array<QRadioButton*, 4> m_radios{};
    std::array<QLabel*, 4> m_statuses{};
    QPushButton* m_start = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_ok = nullptr;
    int m_line = 0;
};
