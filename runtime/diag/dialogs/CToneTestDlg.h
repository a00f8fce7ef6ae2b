#pragma once

#include <array>
#include <cstdint>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class QPushButton;
class QRadioButton;

// The tone tests of the position (dialog 10111, "Tone Tests"): the local CIC
// or CAM plays a test tone into one of 20 audio paths (149/3 to 0xFFFE:
// on or off, the path code) for the technician to hear; nothing comes back.
// The window sits in the tone slot while the dialog is open, which holds the
// audio bus test back. Monitors 3 to 6 need DAM 2, monitors 7 to 10 DAM 3;
// "Phone Headset" is off and "Tel. Talk Out" only there with the CAM. Every
// way out stops a playing tone and empties the slot.
class CToneTestDlg : public CDialogBase {
public:
    static constexpr int IDD = 10111;
    static constexpr int kPathCount = 20;
    static constexpr int kToneHelpTopic = 2;

    struct SPath {
        const char* id;
        const char* caption;
        int helpTopic;     // 0: none
        const char* page;  // the CAM's explanation page; null: none
    };
    // By path code.
    static const std::array<SPath, kPathCount> kPaths;

    CToneTestDlg(QWidget* parent, const CDiagDialogServices& services);
    ~CToneTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    // The CAM's explanation page of a path code; null for none.
    static const char* CamPage(int code);

    int PathCode() const { return m_code; }
    bool IsToneOn() const { return m_toneOn; }

    void OnStartTone();
    void OnExplain();
    void done(int result) override;

private:
    void EnablePaths(bool enable);
    void SendTone(bool on);
    void StopTone();

    CDiagDialogServices m_services;
    CDiagTestHold m_hold;
    std::array<QRadioButton*, kPathCount> m_radios{};
    QPushButton* m_start = nullptr;
    QPushButton* m_ok = nullptr;
    int m_code = 0;
    bool m_toneOn = false;
};
