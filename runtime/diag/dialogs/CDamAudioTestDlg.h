#pragma once

#include <array>
#include <cstdint>

#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/DamFailurePattern.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class QButtonGroup;

// The audio tests of the position's DAMs through the local CIC (dialog
// 10105, "Local CIC/DAM Audio Tests"). Automatic: the CIC tests the checked
// paths of one DAM (149/0, a 24-bit path mask per DAM) and answers with a
// pass bit per path (through the DAM audio slot, message 1034); no answer
// within 4 s fails every tested path. Static: one path is switched on (149/2)
// until "Stop ". Each DAM keeps its own selection and results; from a full
// set of results "Indicated Failures" names the suspected circuits. Every
// way out stops a static path, resumes supervision and empties the slot.
class CDamAudioTestDlg : public CReplyTestDlg {
public:
    static constexpr int IDD = 10105;
    static constexpr int kPathCount = DamFailurePattern::kPathCount;
    static constexpr int kDamCount = 3;
    static constexpr int kDamReplyWaitMs = 4000;
    static constexpr uint32_t kMsgReply = DiagReplyMessage::DamAudio;
    static constexpr int kHelpTopic = CDiagHelpDlg::kDamAudioTestTopic;

    struct SPath {
        const char* checkId;
        const char* caption;
        const char* indicatorId;
        int number;
    };
    static const std::array<SPath, kPathCount> kPaths;

    CDamAudioTestDlg(QWidget* parent, const CDiagDialogServices& services);
    ~CDamAudioTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    int Result(int dam, int path) const { return m_result[Index(dam, path)]; }
    bool IsIdle() const { return m_idle; }

    void OnStart();
    void OnIndicatedFailures();
    void OnExplain();
    void OnReply() override;
    void OnTimeout() override;

private:
    static size_t Index(int dam, int path) { return static_cast<size_t>(dam * kPathCount + path); }
    void SelectDam(int dam);
    void SetAutomatic(bool automatic);
    void SelectAll();
    void OnPathClicked(int path);
    void ShowChecks();
    void Repaint();
    void EnableControls(bool enable);
    void SendStatic(bool on);
    void EndStatic();
    void EndWait() override;

    std::array<QCheckBox*, kPathCount> m_checks{};
    std::array<QLabel*, kPathCount> m_indicators{};
    std::array<QRadioButton*, kDamCount> m_damRadios{};
    QRadioButton* m_auto = nullptr;
    QRadioButton* m_static = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_failures = nullptr;
    QPushButton* m_explain = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_ok = nullptr;
    std::array<int, kDamCount * kPathCount> m_selected{};
    std::array<int, kDamCount * kPathCount> m_result{};
    int m_dam = 0;
    bool m_automatic = true;
    bool m_idle = true;
    int m_staticPath = 0;
};
