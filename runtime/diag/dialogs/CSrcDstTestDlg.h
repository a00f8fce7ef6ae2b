#pragma once

#include <array>
#include <cstdint>

#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CCardDef;

// The source/destination loop between two lines of a QPL (dialog 501, "QPL
// Source/Destination Test"): 157/0 with test 0, the two lines (always
// different), static or automatic; an automatic test is answered (157/1,
// message 1057) within 1 s or reads "Timed out". Every way out stops a
// running test on the card and empties the line test slot.
class CSrcDstTestDlg : public CReplyTestDlg {
public:
    static constexpr int IDD = 501;
    static constexpr int kSourceDestReplyWaitMs = 1000;
    static constexpr uint32_t kMsgReply = DiagReplyMessage::LineTest;

    CSrcDstTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card);

    static int Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card);

    int Source() const { return m_source; }
    int Destination() const { return m_destination; }
    bool IsRunning() const { return m_running; }

    void ChooseSource(int line);
    void ChooseDestination(int line);
    void OnStart();
    void OnReply() override;
    void OnTimeout() override;

private:
    void EndWait() override;
    void ShowLines();
    void Send(bool start);
    void EndTest(const QString& status);
    void EnableControls(bool enable);

    uint16_t m_cardIndex;
    std::array<QRadioButton*, 4> m_sources{};
    std::array<QRadioButton*, 4> m_destinations{};
    QRadioButton* m_automaticRadio = nullptr;
    QRadioButton* m_staticRadio = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_ok = nullptr;
    int m_source = 0;
    int m_destination = 1;
    bool m_automatic = true;
    bool m_running = false;
};
