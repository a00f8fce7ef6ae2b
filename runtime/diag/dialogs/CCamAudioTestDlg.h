#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/ColorRef.h"
#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/CamPathEntry.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CiLedRoundX;

// The audio tests of the CAM (dialog 504, "CAM Audio Tests"): 38 paths, each
// with a check box and a lamp (green passed, red failed, yellow while
// tested). Automatic: the CAM tests the checked paths (149/4, a flag per
// path) and answers with a tested and a passed byte per path (an 83-byte
// reply through the DAM audio slot, message 1034); none within 10 s fails
// every checked path. Static: one path is switched on (149/6) until "Stop".
// From a full set of results "Indicated Failures" names the suspected
// circuits; "Explain" shows the paths' pages. Every way out stops a running
// test, resumes supervision and empties the slot.
class CCamAudioTestDlg : public CReplyTestDlg {
public:
    static constexpr int IDD = 504;
    static constexpr int kPathCount = CamPathEntry::kCount;
    static constexpr int kReplyWaitMs = 10000;
    static constexpr uint32_t kMsgReply = DiagReplyMessage::DamAudio;
    // The whole answer: header and a tested and a passed byte per path.
    static constexpr size_t kReplySize = 7 + 2 * kPathCount;
    static constexpr COLORREF kGreen = 0x00FF00;
    static constexpr COLORREF kRed = 0x0000FF;
    static constexpr COLORREF kYellow = 0x00FFFF;

    CCamAudioTestDlg(QWidget* parent, const CDiagDialogServices& services);
    ~CCamAudioTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    bool IsRunning() const { return m_running; }
    bool IsTested(int path) const { return m_tested[static_cast<size_t>(path)]; }
    bool IsPassed(int path) const { return m_passed[static_cast<size_t>(path)]; }
    // The checked paths' captions and pages, in path order.
    std::vector<std::pair<std::string, std::string>> CheckedPages() const;

    void OnStart();
    void OnReply() override;
    void OnTimeout() override;
    void OnIndicatedFailures();
    void OnExplain();

private:
    void EndWait() override;
    CiLedRoundX& Lamp(int path) const { return *m_lamps[static_cast<size_t>(path)]; }
    bool IsChecked(int path) const { return m_checks[static_cast<size_t>(path)]->isChecked(); }
    void ShowLamp(int path, bool on, COLORREF colour);
    void OnSelectAll();
    void SetAutomatic(bool automatic);
    void OnPathClicked(int path);
    void EnableControls(bool enable);
    void SendStatic(int path, bool on);
    void StopTest();

    std::array<QCheckBox*, kPathCount> m_checks{};
    std::array<CiLedRoundX*, kPathCount> m_lamps{};
    std::array<bool, kPathCount> m_tested{};
    std::array<bool, kPathCount> m_passed{};
    QRadioButton* m_auto = nullptr;
    QRadioButton* m_static = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_failures = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_automatic = true;
    bool m_running = false;
    int m_staticPath = 0;
};
