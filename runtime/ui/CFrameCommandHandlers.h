#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <QTimer>

#include "runtime/core/app/CDispatchFrameHost.h"

class CDiagDialogHost;
class CE911Utilities;
class CMainFrame;

// The main frame's own commands as the notification dispatcher calls them:
// the lost CAM, screens ready, the diagnostics button, the ways out, the
// position-not-responding notice and Demo Mode, the pop-ups refreshed and
// focused, the statistics interval, date and time, the outside E911
// utilities, the input alarm's timer and the screen saver. Each reaches the
// frame's window or the part of the frame that does it. Owned by the main
// frame, which hands it to its dispatcher. Main thread only.
class CFrameCommandHandlers final : public CDispatchFrameHost {
public:
    // Timer 4: the input alarm sound every 5 s while input alarms last.
    static constexpr int kInputAlarmMs = 5000;
    // How long "Refresh Pop Ups" waits before it hides and shows them.
    static constexpr std::chrono::milliseconds kRefreshPopupsWait{100};
    static constexpr const char* kProgramTitle = "KelvoNT";

    // The frame outlives the handlers; nothing of it is used before the
    // first command.
    explicit CFrameCommandHandlers(CMainFrame& frame);
    ~CFrameCommandHandlers() override;
    CFrameCommandHandlers(const CFrameCommandHandlers&) = delete;
    CFrameCommandHandlers& operator=(const CFrameCommandHandlers&) = delete;

    // What the diagnostics dialogs ask of the program (its operator
    // dialogs, the start-up's restart); null for the defaults.
    void SetDiagDialogHost(CDiagDialogHost* host) { m_diagDialogHost = host; }
    bool IsInputAlarmTimerRunning() const { return m_inputAlarmTimer.isActive(); }

    void ShowCamDisconnected() override;
    void OnScreensReady() override;
    // 32773: the Diagnostics Control dialog, then the pop-ups are redrawn.
    void OnDiagnosticsButton() override;
    void OnExit() override;
    void OnProgramMode() override;
    void OnShowPicMessage() override;
    void OnClosePicMessage() override;
    // 32841: the bottom bar's panes show the position's role and Demo Mode.
    void OnUpdateBottomStatusBar() override;
    // 32842: the notice's Demo Mode button: the position goes to Demo Mode
    // and the screens are made ready for it.
    void OnEnterDemoMode() override;
    // 32879: every pop-up screen on top is hidden and shown again.
    void OnRefreshPopUps() override;
    // 32888, 32935 and the restart request: exit, and start again.
    void OnRestartRequest() override;
    void OnStatisticsInterval() override;
    void UpdateStatusBar(uint32_t pane, int count, intptr_t value) override;
    void StartInputAlarmTimer() override;
    void StopInputAlarmTimer() override;
    // 32851: the view's frame on top, shown, and the view focused; nothing
    // when no open screen has that view any more.
    void SetViewFocus(void* view) override;
    void OnSetDateAndTime() override;
    void OnStartE911Utility(intptr_t param) override;
    // 32847 stops the screen saver, every user input (and 32848) restarts
    // its idle countdown, 32926-32928 are input on the dimmer.
    void StopScreenSaver() override;
    void ResetScreenSaver() override;
    void OnScreenSaverInput(uint32_t id, intptr_t param) override;

private:
    CMainFrame& m_frame;
    CDiagDialogHost* m_diagDialogHost = nullptr;
    // The outside E911 utilities, made on the first start of one.
    std::unique_ptr<CE911Utilities> m_utilities;
    QTimer m_inputAlarmTimer;
};
