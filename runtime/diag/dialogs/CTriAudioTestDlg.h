#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CCardDef;
class QListWidget;

// The audio loop tests of a TRI card (dialog 120, "TRI Audio Tests": the
// three receiver loops and the logging recorder loop) or of a TRC or TR-TEL
// card ("TRC Audio Tests": transmit, receive and logging recorder loops).
// Automatic: the card tests the checked loops (152/0 or 150/0, a bit per
// loop) and answers with a pass bit per loop (sub-type 1, through the loop
// slot, message 1035); only the tested card's answer counts, and none
// within 4 s fails the checked loops. Static: one loop is switched on
// (sub-type 2) until "Stop ". Every way out switches a static loop off,
// resumes supervision and empties the slot.
class CTriAudioTestDlg : public CReplyTestDlg {
public:
    static constexpr int IDD = 120;
    static constexpr int kRowCount = 4;
    static constexpr int kLoopReplyWaitMs = 4000;
    static constexpr uint32_t kMsgReply = DiagReplyMessage::LoopTest;

    struct SRow {
        const char* indicatorId;
        const char* checkId;
        const char* triCaption;
        int triNumber;
        const char* trcCaption;
        int trcNumber;
        uint8_t triBit;
        uint8_t trcAutomaticBit;
        uint8_t trcStaticBit;
        uint8_t trcReplyBit;
    };
    static const std::array<SRow, kRowCount> kRows;

    // `tri`: the TRI tests, else the TRC tests.
    CTriAudioTestDlg(QWidget* parent, const CDiagDialogServices& services, bool tri);
    ~CTriAudioTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services, bool tri);

    // A line of the card list: name, cage and slot counted from 1, status.
    static std::string FormatCardLine(const std::string& name, int cage, int slot, const std::string& status);
    static std::string StatusText(const CCardDef& card);

    int Result(int row) const { return m_result[static_cast<size_t>(row)]; }
    bool IsIdle() const { return m_idle; }
    int CurrentCard() const { return m_card; }

    void OnStart();
    void OnReply() override;
    void OnTimeout() override;

private:
    int RowCount() const { return m_tri ? kRowCount : kRowCount - 1; }
    uint8_t Opcode() const;
    uint8_t ReplyBit(int row) const;
    void FillCardList();
    void OnCardChanged();
    void OnRowClicked(int row);
    void SetAutomatic(bool automatic);
    void ShowChecks();
    void Repaint();
    void EnableControls(bool enable);
    bool IsChecked(int row) const;
    void SendStatic(bool on);
    void EndWait() override;

    bool m_tri;
    QListWidget* m_cards = nullptr;
    std::array<QCheckBox*, kRowCount> m_checks{};
    std::array<QLabel*, kRowCount> m_indicators{};
    QRadioButton* m_auto = nullptr;
    QRadioButton* m_static = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_ok = nullptr;
    std::array<int, kRowCount> m_selected{};
    std::array<int, kRowCount> m_result{};
    bool m_automatic = true;
    bool m_idle = true;
    int m_card = -1;
    int m_staticRow = 0;
};
