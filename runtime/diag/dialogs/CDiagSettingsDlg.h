#pragma once

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class QCheckBox;

// The six switches of background supervision (dialog 10113, "Diagnostic
// Settings"), bound to the first six of the position's nine diagnostic
// settings: card polling (1030), TRC audio testing (1031), digital audio bus
// testing (1032), GSC bus testing (1008), the alarm tone (1009) and periodic
// redundant card switching (1010). The TRC audio and GSC bus tests need card
// polling: without it they show cleared and disabled, and are stored as 0.
// OK stores and saves the settings and, while Running, sends them to every
// position.
class CDiagSettingsDlg : public CDialogBase {
public:
    static constexpr int IDD = 10113;

    CDiagSettingsDlg(QWidget* parent, const CDiagDialogServices& services);

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    void accept() override;

private:
    void FollowPolling();

    CDiagDialogServices m_services;
    QCheckBox* m_polling = nullptr;
    QCheckBox* m_trcAudio = nullptr;
    QCheckBox* m_audioBus = nullptr;
    QCheckBox* m_gscBus = nullptr;
    QCheckBox* m_alarmTone = nullptr;
    QCheckBox* m_switching = nullptr;
};
