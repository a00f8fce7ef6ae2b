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

#include "model/NotificationIds.h"
#include "platform/CProfile.h"
#include "runtime/core/app/CAlarmBell.h"
#include "runtime/core/app/CAppFrame.h"
#include "runtime/core/app/CMainFrameLayout.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/ui/CMainFrameTicker.h"
#include "runtime/ui/CStatusBarHost.h"
#include "runtime/ui/screens/CScreenFrameHost.h"

class CAlarmRelay;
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
class CNotificationHost;
class CPositionNotRespondingDlg;
class CProcessLauncher;
class CServerLinkHandlers;
class CFrameLogin;
class CFrameCommandHandlers;
class CFrameKeyHandlerCalls;
class CFrameShutDownSteps;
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
// through the notification dispatcher, whose named handlers the frame's
// parts fill; the 100 ms timer drives the user interface. The frame is the
// window and the owner: each concern it answers for (its commands, the ways
// out, the start-up's calls, the key handlers' calls, the ticker's steps,
// the statistics, the pop-up drag, the login, the recorder, the screen
// saver) is a small object it owns and hands out where its interface is
// asked for. Main thread only; other threads reach it through its
// notification sink.
class CMainFrame : public QMainWindow, public CAppFrame, public CStatusBarHost, public CScreenFrameHost {
public:
    static constexpr const char* kObjectName = "CMainFrame";
    // The framework's exit command, posted when the frame's way out is done.
    static constexpr uint32_t ID_APP_EXIT = NotifyId::ID_APP_EXIT;
    static constexpr int kUiTimerMs = 100;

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

    // The frame's own commands as the dispatcher calls them.
    CFrameCommandHandlers& Handlers() { return *m_handlers; }
    // The ways out (exit, program mode, restart) and their steps.
    CFrameShutDownSteps& ShutDown() { return *m_shutDown; }
    // The bottom bar's panes show the position's role and Demo Mode.
    void UpdateBottomStatusBar();
    // The server link and its handlers, registered with the dispatcher;
    // the link exists once the start-up made it.
    CServerLinkHandlers& ServerLink() { return *m_serverLink; }
    // The operator login, registered with the dispatcher.
    CFrameLogin& Login() { return *m_login; }
    // Forwards a pane update to the caption bar.
    void UpdateStatusBar(uint32_t pane, int count, intptr_t value);

    // What the key handlers ask of the frame.
    CMainFrameHost& KeyHandlerCalls();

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
    // The screen saver; every user input restarts its idle countdown.
    CFrameScreenSaver& ScreenSaver() { return *m_saver; }
    void ResetScreenSaver() override;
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

    std::unique_ptr<CNotificationPoster> m_poster;
    // The frame's own commands, which the dispatcher calls.
    std::unique_ptr<CFrameCommandHandlers> m_handlers;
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
    std::function<void()> m_appExit;
    std::function<bool(uint32_t)> m_appCommand;
    bool m_appExitDone = false;

    // What the ticker ticks, and the ticker.
    std::unique_ptr<CFrameTickSteps> m_tickSteps;
    std::unique_ptr<CMainFrameTicker> m_ticker;
    QTimer m_uiTimer;
};
