#pragma once

#include <chrono>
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
#include "runtime/core/app/CDispatchFrameHost.h"
#include "runtime/core/app/CMainFrameLayout.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/ui/CFrameShutDownSteps.h"
#include "runtime/ui/CMainFrameTicker.h"
#include "runtime/ui/CStatusBarHost.h"
#include "runtime/ui/screens/CScreenFrameHost.h"

class CAlarmRelay;
class CE911Utilities;
class CChannelStatusHandlers;
class CPhoneCallHandlers;
class CPhoneNotifyHandlers;
class CPhoneStatusHandlers;
class CTddStatusHandlers;
class CFrameTddTextWindows;
class CChildFrameArea;
class CErrorLogHost;
class CFrameErrorLogHost;
class CFrameRecorder;
class CFrameScreenSaver;
class CKelvoNTApp;
class CMainFrameHost;
class CMainStatusBar;
class CNotificationPoster;
class CDiagDialogHost;
class CNotificationHost;
class CPositionNotRespondingDlg;
class CProcessLauncher;
class CServerLinkHandlers;
class CFrameLogin;
class CFrameKeyHandlerCalls;
class CFramePopupDrag;
class CFrameStartUpHost;
class CFrameStatistics;
class CFrameTickSteps;
class QLabel;
class QStatusBar;

// The position program's main window: a frameless window over the screen
// (or its upper part) with the caption bar along the top, the screens'
// child frames in the middle and a three-pane status bar along the bottom.
// Every internal notification arrives here as a posted event and goes
// through the notification dispatcher, whose named handlers this frame
// fills; the 100 ms timer drives the user interface; exit, program mode and
// restart start here. Main thread only; other threads reach it through its
// notification sink.
class CMainFrame : public QMainWindow,
                   public CAppFrame,
                   public CDispatchFrameHost,
                   public CStatusBarHost,
                   public CScreenFrameHost {
public:
    static constexpr const char* kObjectName = "CMainFrame";
    // The framework's exit command, posted when the frame's way out is done.
    static constexpr uint32_t ID_APP_EXIT = CFrameShutDownSteps::kIdAppExit;
    static constexpr int kUiTimerMs = 100;
    static constexpr int kInputAlarmMs = 5000;
    // How long "Refresh Pop Ups" waits before it hides and shows them.
    static constexpr std::chrono::milliseconds kRefreshPopupsWait{100};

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
    CNotificationDispatcher& Dispatcher() { return m_dispatcher; }
    // The print intervals and the statistics dialogs over the frame; the
    // program gives it its stores.
    CFrameStatistics& Statistics() { return *m_statistics; }

    // CAppFrame
    bool Create() override;
    void ShowMaximized() override;
    bool HasCaptionBar() const override { return m_captionBar != nullptr; }
    void SetGroupTitle(const std::string& title) override;
    void StartUp() override;

    // Where notifications for this frame are posted from any thread; the
    // caption bar, the dialogs and the accelerators post their commands here.
    CNotificationHost& Commands();

    CMainStatusBar* GetCaptionBar() const { return m_captionBar; }
    QStatusBar* GetBottomBar() const { return m_bottomBar; }
    // The container of the screens' child frames.
    CChildFrameArea* GetChildFrameArea() const { return m_childArea; }
    // The client area between the two bars, in this window's client
    // coordinates, clipped to the screen: the limit for dragging pop-ups.
    QRect GetScreenArea() const { return m_screenArea; }
    // The size of the screen the window covers.
    QSize ScreenSize() const;

    // A command or notification, handled now on the main thread: first by
    // the dispatcher, then by the frame's own commands; true when handled.
    bool OnCommand(uint32_t id, intptr_t param);
    bool OnCommand(const CNotification& notification);

    // CDispatchFrameHost: the frame's own commands.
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
    void OnStartE911Utility(intptr_t param) override;
    // The server link and its handlers, registered with the dispatcher;
    // the link exists once the start-up made it.
    CServerLinkHandlers& ServerLink() { return *m_serverLink; }
    // The operator login, registered with the dispatcher.
    CFrameLogin& Login() { return *m_login; }
    // 32888, 32935 and the restart request: exit, and start again.
    void OnRestartRequest() override;
    void OnStatisticsInterval() override;
    void OnSetDateAndTime() override;
    // Forwards a pane update to the caption bar.
    void UpdateStatusBar(uint32_t pane, int count, intptr_t value) override;

    // What the key handlers ask of the frame.
    CMainFrameHost& KeyHandlerCalls();

    // Timer 4 plays the input alarm sound every 5 s while it runs.
    void StartInputAlarmTimer() override;
    void StopInputAlarmTimer() override;
    bool IsInputAlarmTimerRunning() const { return m_inputAlarmTimer.isActive(); }
    // 32851: the view's frame on top, shown, and the view focused; nothing
    // when no open screen has that view any more.
    void SetViewFocus(void* view) override;

    // The frame drops notifications from now on.
    bool IsShuttingDown() const { return m_dispatcher.IsShutDown(); }
    // What the framework's exit command does (default: the application's
    // event loop ends); the program sets its own.
    void SetAppExitHandler(std::function<void()> handler) { m_appExit = std::move(handler); }
    // The application's own commands (the about box): what neither the
    // dispatcher nor the frame handles goes there last; true when handled.
    void SetAppCommandHandler(std::function<bool(uint32_t)> handler) { m_appCommand = std::move(handler); }

    // Alert sounds and the internal recorder, registered with the dispatcher.
    CFrameRecorder& Recorder() { return *m_recorder; }
    // The screen saver: 32847 stops it, every user input (and 32848)
    // restarts its idle countdown, 32926-32928 are input on the dimmer.
    void StopScreenSaver() override;
    void ResetScreenSaver() override;
    void OnScreenSaverInput(uint32_t id, intptr_t param) override;
    CFrameScreenSaver& ScreenSaver() { return *m_saver; }
    // Keeps the user interface alive for a while from inside a handler:
    // handles what is waiting, then sleeps a tenth, until the time has
    // passed; it stops early once the program is on its way out.
    void PumpMessagesFor(uint32_t milliseconds);

    // The text of the bottom bar's first (message) pane.
    void SetMessageText(const std::string& text) override;
    std::string GetMessageText() const;
    // The bottom bar's pane texts (61446, 61447) as shown.
    QString GetPaneText(uint32_t paneId) const;

    // One event of timer 1 (the timer calls it; tests too).
    void OnUiTimer();
    CMainFrameTicker& Ticker() { return *m_ticker; }

    CPositionNotRespondingDlg* GetPicMessageDialog() const;

    // Starts dragging a pop-up screen's frame: a press at `pressPoint`
    // (this window's client coordinates) on its caption. Nothing while a
    // drag is in progress.
    void BeginPopupDrag(QWidget* popupFrame, QPoint pressPoint) override;
    bool IsDragging() const override;
    // The drag outline in this window's client coordinates.
    QRect GetDragRect() const;

    // CStatusBarHost
    std::string FormatCaptionStatus(const std::string& text) override;
    void RestartIdleCountdown() override;

    // Shows the caption bar, setting it up first when that has not been
    // done yet, and lays the window out again.
    void ShowCaptionBar();

    // The error log's host: the position state and the card table answer,
    // the caption bar shows the alarm counts; called from any thread.
    CErrorLogHost& ErrorLogHost();
    CBkGndDiagLink& DiagnosticsLink() { return m_diagLink; }
    // What the diagnostics dialogs ask of the program (its operator
    // dialogs, the start-up's restart); null for the defaults.
    void SetDiagDialogHost(CDiagDialogHost* host) { m_diagDialogHost = host; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The status handlers' parts: the program's, with the frame's login.
    class CFrameStatusHost;
    // What the server link's handlers reach of the program.
    class CFrameServerLinkHost;

    // The frame's own commands, after the dispatcher passed them on.
    bool OnFrameCommand(uint32_t id);
    void CreateBottomBar();
    // Half-screen mode keeps the window at its profile size. Each
    // computation reads the profile once into a layout of its own, so a
    // changed file is seen at the next resize.
    void ApplyLayout(const CMainFrameLayout& layout);
    void RecalcScreenArea(const CMainFrameLayout& layout);
    CMainFrameLayout CurrentLayout() const { return CMainFrameLayout(m_profile); }
    void OnInputAlarmTimer();

    std::unique_ptr<CNotificationPoster> m_poster;
    CNotificationDispatcher m_dispatcher;
    CKelvoNTApp* m_app = nullptr;
    // What the start-up asks of the window, and the start-up.
    std::unique_ptr<CFrameStartUpHost> m_startUpHost;
    std::unique_ptr<CPositionStartUp> m_startUp;
    CStartUpLogin* m_pLogin = nullptr;  // the start-up's, not owned
    std::unique_ptr<CFrameStatusHost> m_statusParts;
    std::unique_ptr<CChannelStatusHandlers> m_statusHandlers;
    std::unique_ptr<CPhoneStatusHandlers> m_phoneHandlers;
    std::unique_ptr<CPhoneCallHandlers> m_callHandlers;
    std::unique_ptr<CFrameTddTextWindows> m_tddWindows;
    std::unique_ptr<CTddStatusHandlers> m_tddHandlers;
    // The telephone, E911 and TDD handlers as the dispatcher calls them.
    std::unique_ptr<CPhoneNotifyHandlers> m_phoneNotify;

    CMainStatusBar* m_captionBar = nullptr;
    QStatusBar* m_bottomBar = nullptr;
    QLabel* m_scpPane = nullptr;
    QLabel* m_demoPane = nullptr;
    CChildFrameArea* m_childArea = nullptr;
    QPointer<CPositionNotRespondingDlg> m_picMessage;

    CProfile m_profile;
    QRect m_screenArea;
    bool m_applyingLayout = false;
    std::unique_ptr<CFramePopupDrag> m_drag;

    std::unique_ptr<CAlarmBellIndicator> m_bellIndicator;
    // How the frame, the start-up and the error log reach the background
    // diagnostics thread; also the alarm button's tone.
    CBkGndDiagLink m_diagLink;
    CDiagDialogHost* m_diagDialogHost = nullptr;
    std::unique_ptr<CAlarmRelay> m_relay;
    std::unique_ptr<CAlarmBell> m_bell;
    std::unique_ptr<CFrameErrorLogHost> m_errorLogHost;
    std::unique_ptr<CFrameServerLinkHost> m_serverLinkHost;
    std::unique_ptr<CServerLinkHandlers> m_serverLink;
    std::unique_ptr<CFrameLogin> m_login;
    std::unique_ptr<CFrameRecorder> m_recorder;
    std::unique_ptr<CFrameScreenSaver> m_saver;
    // The ways out and their steps.
    std::unique_ptr<CFrameShutDownSteps> m_shutDown;
    std::unique_ptr<CFrameStatistics> m_statistics;
    std::unique_ptr<CFrameKeyHandlerCalls> m_keyCalls;
    // The outside E911 utilities, made on the first start of one.
    std::unique_ptr<CE911Utilities> m_utilities;
    std::function<void()> m_appExit;
    std::function<bool(uint32_t)> m_appCommand;
    bool m_appExitDone = false;

    // What the ticker ticks, and the ticker.
    std::unique_ptr<CFrameTickSteps> m_tickSteps;
    std::unique_ptr<CMainFrameTicker> m_ticker;
    QTimer m_uiTimer;
    QTimer m_inputAlarmTimer;
};
