#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "platform/CProfile.h"
#include "runtime/core/app/CAlarmBell.h"
#include "runtime/core/app/CAppFrame.h"
#include "runtime/core/app/CFrameShutDownHooks.h"
#include "runtime/core/app/CMainFrameLayout.h"
#include "runtime/core/app/CPopupDrag.h"
#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/app/StatisticsInterval.h"
#include "runtime/diag/CErrorLogHost.h"
#include "runtime/ui/CMainFrameTicker.h"
#include "runtime/ui/CStatusBarHost.h"

class CAlarmRelay;
class CChildFrameArea;
class CFrameShutDown;
class CKelvoNTApp;
class CProcessLauncher;
class CMainStatusBar;
class CScpResignation;
class CNotificationSink;
class CPositionNotRespondingDlg;
class QLabel;
class QStatusBar;

// The position program's main window: a frameless window over the screen
// (or its upper part) with the caption bar along the top, the screens'
// child frames in the middle and a three-pane status bar along the bottom.
// Every internal notification arrives here as a command; the 100 ms timer
// drives the user interface; exit, program mode and restart start here.
// Main thread only; other threads reach it through its notification sink.
class CMainFrame : public QMainWindow,
                   public CAppFrame,
                   public CStatusBarHost,
                   public CStartUpHost,
                   public CErrorLogHost,
                   protected CMainFrameTickHooks,
                   protected CFrameShutDownHooks,
                   protected CStatisticsIntervalHooks {
public:
    static constexpr const char* kObjectName = "CMainFrame";
    // The framework's exit command, posted when the frame's way out is done.
    static constexpr uint32_t ID_APP_EXIT = 57665;
    // Timer ids: the 100 ms user-interface timer, the input alarm timer.
    enum { kUiTimer = 1, kInputAlarmTimer = 4 };
    static constexpr int kUiTimerMs = 100;
    static constexpr int kInputAlarmMs = 5000;

    // The profile is the program's "kelvont.ini" unless a test gives another.
    explicit CMainFrame(QWidget* parent = nullptr, CProfile profile = CProfile::ProgramProfile());
    ~CMainFrame() override;

    // The application the frame works for, and how the editor is started in
    // program mode; both outlive the frame. Makes the frame's start-up with
    // the later parts given (null: not built yet). Once, before Create.
    void SetApplication(CKelvoNTApp& app, CProcessLauncher& launcher, CStartUpServices services = {});
    CKelvoNTApp* GetApplication() const { return m_app; }
    // The start-up and screens-ready handling; null before SetApplication.
    CPositionStartUp* GetStartUp() const { return m_startUp.get(); }

    // CAppFrame
    bool Create() override;
    void ShowMaximized() override;
    bool HasCaptionBar() const override { return m_captionBar != nullptr; }
    void SetGroupTitle(const std::string& title) override;
    void StartUp() override;
    // 1041: the screens are ready (the start-up's handling).
    void OnScreensReady();

    // Where notifications for this frame are posted from any thread; the
    // caption bar and the dialogs post their commands here too.
    CNotificationSink& Commands();

    CMainStatusBar* GetCaptionBar() const { return m_captionBar; }
    QStatusBar* GetBottomBar() const { return m_bottomBar; }
    // The container of the screens' child frames.
    CChildFrameArea* GetChildFrameArea() const { return m_childArea; }
    // The client area between the two bars, in this window's client
    // coordinates, clipped to the screen: the limit for dragging pop-ups.
    QRect GetScreenArea() const { return m_screenArea; }

    // A command or notification (id, parameter), handled now on the main
    // thread; true when this frame handled it.
    bool OnCommand(uint32_t id, intptr_t param);

    // Forwards a pane update to the caption bar.
    void UpdateStatusBar(uint32_t paneId, int count, intptr_t value);
    // The size of the screen the window covers.
    QSize ScreenSize() const;

    // The map handlers of the frame's commands.
    // 32772: the caption bar's alarm button; 32838-32840 the alarm bell.
    void OnAlarmButton();
    void OnAlarmBell(uint32_t id);
    // 32841: the bottom bar's panes show the position's role and Demo Mode.
    void OnUpdateBottomStatusBar();
    // 32842: the notice's Demo Mode button: the position goes to Demo Mode
    // and the screens are made ready for it.
    void OnEnterDemoMode();
    // 32879: every pop-up screen on top is hidden and shown again.
    void OnRefreshPopups();
    // 32903: the statistics print intervals.
    void OnStatisticsInterval();
    // 32773: the Diagnostics Control dialog (nothing until it exists), then
    // the pop-ups are redrawn.
    void OnDiagnosticsButton();
    // 32791, 32793, and the restart request (32888, 32935): the ways out;
    // each false when a way out had begun already.
    bool OnExit();
    bool OnProgramMode();
    bool OnRestartRequest();
    // The frame drops notifications from now on.
    bool IsShuttingDown() const { return m_shuttingDown; }
    // What the framework's exit command does (default: the application's
    // event loop ends); the program sets its own.
    void SetAppExitHandler(std::function<void()> handler) { m_appExit = std::move(handler); }

    // The text of the bottom bar's first (message) pane.
    void SetMessageText(const std::string& text);
    std::string GetMessageText() const;
    // The bottom bar's pane texts (61446, 61447) as shown.
    QString GetPaneText(int paneId) const;

    // One event of timer 1 (the timer calls it; tests too).
    void OnUiTimer();
    CMainFrameTicker& Ticker() { return m_ticker; }

    // Timer 4 plays the input alarm sound every 5 s while it runs.
    void StartInputAlarmTimer();
    void StopInputAlarmTimer();
    bool IsInputAlarmTimerRunning() const { return m_inputAlarmTimer.isActive(); }

    // The "position interface not responding" notice (dialog 136).
    void ShowPicMessage();
    void DestroyPicMessage();
    CPositionNotRespondingDlg* GetPicMessageDialog() const { return m_picMessage; }

    // Starts dragging a pop-up screen's frame: a press at `pressPoint`
    // (this window's client coordinates) on its caption. Nothing while a
    // drag is in progress.
    void BeginPopupDrag(QWidget* popupFrame, QPoint pressPoint);
    bool IsDragging() const { return m_drag.IsDragging(); }
    // The drag outline in this window's client coordinates.
    QRect GetDragRect() const { return m_drag.Outline(); }

    // CStatusBarHost
    std::string FormatCaptionStatus(const std::string& text) override;
    void RestartIdleCountdown() override;

    // CStartUpHost
    void ShowCaptionBar() override;
    void SetCaptionTitle(const std::string& title) override;
    void SetClockMode(int clockDisplay) override;
    void SetRedraw(bool on) override;
    void RedrawAll() override;
    void FocusActiveView() override;
    void UpdateBottomStatusBar() override;
    int RunCicNotRespondingDialog() override;
    void PostCommand(uint32_t id, intptr_t param) override;
    void SetKeepAliveStamp(uint32_t tick) override;

    // CErrorLogHost: the position state and the card table answer; called
    // from any thread.
    bool IsScpOrTemporaryScp() const override;
    bool IsControllingPosition() const override;
    bool IsRunning() const override;
    bool IsAlarmToneOn() const override;
    uint16_t OwnCardIndex() const override;
    bool IsCamDevice() const override;
    std::optional<CardInfo> FindCard(uint16_t cardIndex) const override;
    bool IsPicReady(uint16_t cardIndex) const override;
    void StartAlarm() override {}
    void StopAlarm() override {}
    void QueueForPrinting(const CErrorRecord& record) override { static_cast<void>(record); }

    // On the main thread at once; from another thread after what the main
    // thread has been posted already.
    void ClearStatusBarAlarms() override;

    // The screen saver's idle countdown starts again (every user input).
    virtual void ResetScreenSaver() {}
    virtual void StopScreenSaver() {}
    // Plays an alert sound; nothing until the frame has its sound player.
    virtual void PlayAlertSound(int sound) { static_cast<void>(sound); }

protected:
    // CMainFrameTickHooks
    void TickCaptionBar() override;

    // CFrameShutDownHooks
    void ShowExitWarning() override {}
    void ShutDownApplication() override;
    std::filesystem::path MakeGroupPath(std::string_view fileName) override;
    void StartEditor() override;
    void SetRestartFlag() override;
    void SetShutDownFlag() override { m_shuttingDown = true; }
    void PostAppExit() override;

    // CStatisticsIntervalHooks
    void RefreshPopups() override { OnRefreshPopups(); }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    class CPoster;

    void CreateBottomBar();
    // Half-screen mode keeps the window at its profile size.
    void ApplyLayout();
    void RecalcScreenArea();
    void OnDragMove(QPoint point);
    void OnDragEnd();
    void ShowDragOutline();
    void OnInputAlarmTimer();

    std::unique_ptr<CPoster> m_poster;
    CKelvoNTApp* m_app = nullptr;
    CProcessLauncher* m_launcher = nullptr;
    std::unique_ptr<CPositionStartUp> m_startUp;
    CMainStatusBar* m_captionBar = nullptr;
    QStatusBar* m_bottomBar = nullptr;
    QLabel* m_scpPane = nullptr;
    QLabel* m_demoPane = nullptr;
    CChildFrameArea* m_childArea = nullptr;
    QPointer<CPositionNotRespondingDlg> m_picMessage;

    CProfile m_profile;
    CMainFrameLayout m_layout;
    QRect m_screenArea;
    bool m_applyingLayout = false;
    CPopupDrag m_drag;
    QPointer<QWidget> m_dragFrame;

    std::unique_ptr<CAlarmBellIndicator> m_bellIndicator;
    CAlarmToneControl m_alarmTone;
    std::unique_ptr<CAlarmRelay> m_relay;
    std::unique_ptr<CAlarmBell> m_bell;
    std::unique_ptr<CScpResignation> m_scp;
    std::unique_ptr<CFrameShutDown> m_shutDown;
    bool m_shuttingDown = false;
    std::function<void()> m_appExit;

    CMainFrameTicker m_ticker;
    QTimer m_uiTimer;
    QTimer m_inputAlarmTimer;
};
