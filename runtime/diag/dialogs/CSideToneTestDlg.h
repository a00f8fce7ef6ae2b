#pragma once

#include <cstdint>
#include <vector>

#include "model/DiagReplyMessages.h"
#include "model/cards/CQplInfo.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CCardDef;
class QTreeWidget;

// The side tone test of a QPL's or QTI's lines, or the caller ID test of a
// QPL's lines (dialog 500). Automatic: the selected lines are tested one
// after another (157/0 to the card), each answered (157/1, message 1057)
// within 2 s or "Timed out", and the next follows. Static: one line's test
// is switched on until "Stop". Every way out stops a running test on the
// card and empties the line test slot.
class CSideToneTestDlg : public CReplyTestDlg {
public:
    static constexpr int IDD = 500;
    static constexpr int kLineCount = CQplInfo::kLineCount;
    static constexpr int kReplyWaitMs = 2000;
    static constexpr uint32_t kMsgReply = DiagReplyMessage::LineTest;

    // `callerId`: the caller ID test of a QPL (the QTI has none).
    CSideToneTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card,
                     bool callerId);
    ~CSideToneTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card, bool callerId);

    bool IsRunning() const { return m_running; }
    QString Status(int line) const;

    void OnStart();
    void OnReply() override;
    void OnTimeout() override;
    void OnExplain();

private:
    void EndWait() override;
    std::vector<int> SelectedLines() const;
    void SendTest(bool start);
    void NextLine();
    void EndTest();
    void EnableControls(bool enable);

    uint16_t m_cardIndex;
    bool m_qti;
    bool m_callerId;
    QTreeWidget* m_lines = nullptr;
    QRadioButton* m_automaticRadio = nullptr;
    QRadioButton* m_staticRadio = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_ok = nullptr;
    std::vector<int> m_testLines;
    size_t m_cursor = 0;
    bool m_automatic = true;
    bool m_running = false;
};
