/*
 * Makes the position's main window and connects the parts that serve it. Notifications arrive as
 * Qt events and go through OnCommand to the dispatcher; what it declines ends in OnFrameCommand,
 * which leaves the event loop or asks the application's handler. A timer drives the ticker and its
 * steps. The constructor builds each part after those it refers to, SetApplication must come
 * before StartUp has any effect, and the destructor detaches the poster before taking parts down.
 * Show and resize events keep the geometry and the popup drag's screen area in line with the
 * layout.
 */
#include "runtime/ui/CMainFrame.h"

#include <thread>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CProcessLauncher.h"
#include "platform/TickCount.h"
#include "runtime/core/app/BottomStatusBar.h"
#include "runtime/core/app/CAlarmRelay.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CNotificationPoster.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CScreenWindows.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CCam.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/recorder/CRecallRecorder.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/frame/CChannelStatusHandlers.h"
#include "runtime/keys/frame/CDefaultChannelStatusHost.h"
#include "runtime/keys/frame/CPhoneCallHandlers.h"
#include "runtime/keys/frame/CPhoneNotifyHandlers.h"
#include "runtime/keys/frame/CPhoneStatusHandlers.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/frame/CTddStatusHandlers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CFrameCommandHandlers.h"
#include "runtime/ui/CFrameErrorLogHost.h"
#include "runtime/ui/CFrameKeyHandlerCalls.h"
#include "runtime/ui/CFrameLogin.h"
#include "runtime/ui/CFramePopupDrag.h"
#include "runtime/ui/CFrameRecorder.h"
#include "runtime/ui/CFrameScreenSaver.h"
#include "runtime/ui/CFrameShutDownSteps.h"
#include "runtime/ui/CFrameStartUpHost.h"
#include "runtime/ui/CFrameStatistics.h"
#include "runtime/ui/CFrameTickSteps.h"
#include "runtime/ui/CMainStatusBar.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"
#include "runtime/ui/tdd/CFrameTddTextWindows.h"

namespace {

// The sound card of a position without one: it plays into nothing and
// keeps nothing of what it played, however long the position runs.
std::unique_ptr<CAudioDevice> MakeSilentSoundCard() {
    auto device = std::make_unique<CMemoryAudioDevice>();
    device->SetKeepPlayed(false);
    return device;
}

// The caption bar's bell as the alarm bell drives it.
class CCaptionBarBell final : public CAlarmBellIndicator {
public:
    explicit CCaptionBarBell(CMainStatusBar& bar) : m_bar(bar) {}
    void RaiseAlarm(int kind) override { m_bar.RaiseAlarm(kind); }
    // The indicator has one clearing call while the bar keeps error and caution alarms apart, so
    // both are cleared.
    void ClearAlarms() override {
        m_bar.ClearErrorAlarms();
        m_bar.ClearCautionAlarms();
    }
    void SetAlarmBell(int state) override { m_bar.SetAlarmBell(state); }
    int GetAlarmBellState() const override { return m_bar.GetAlarmBellState(); }
    uint32_t GetErrorAlarmCount() const override { return m_bar.GetErrorAlarmCount(); }

private:
    CMainStatusBar& m_bar;
};

}  // namespace

// Answers what the channel status, telephone status and call handlers ask of the frame. It is
// built before the recorder, the tick steps and the server link exist, so it keeps just the frame
// and follows the frame's pointers at the time of each call. Apart from the login, those pointers
// are used unchecked: the handlers must not call in before the frame's constructor is done.
class CMainFrame::CFrameStatusHost final : public CDefaultChannelStatusHost,
                                           public CPhoneStatusHost,
                                           public CPhoneCallHost {
public:
    explicit CFrameStatusHost(CMainFrame& frame) : m_frame(frame) {}
    bool IsLoginDialogShowing() override {
        // m_pLogin is the login service chosen in SetApplication, which need not be the frame's
        // own m_login. With none set, no dialog counts as showing.
        return m_frame.m_pLogin != nullptr && m_frame.m_pLogin->IsLoginDialogShowing();
    }
    void SendLineStatusToServer(uint16_t lineKey) override {
        m_frame.m_serverLink->SendLineStatusToServer(lineKey);
    }
    // The ringing event and the ALI controller go where the dispatcher's
    // other socket events and controller calls go.
    void SendLineRinging(std::string_view line) override {
        m_frame.m_dispatcher.Targets().SendLineRinging(line);
    }
    void SwitchAliController(uint16_t cardIndex) override {
        m_frame.m_dispatcher.Targets().SwitchAliController(cardIndex);
    }
    // Runs the same ring step as the periodic tick, but at once; its result is not needed here.
    void RefreshRinging() override { m_frame.m_tickSteps->UpdateRinging(); }
    CInternalRecorder* GetInternalRecorder() override { return m_frame.m_recorder->Recorder(); }
    // The E911 call log goes to the diagnostics printer's text ring.
    CDiagTextRing* GetLogPrinterRing() override { return &ThePositionRuntime().Part<CDiagTextRing>(); }

private:
    CMainFrame& m_frame;
};

// Gives the server link handlers the file copier, the recorder's state and the error texts. The
// application may not be set yet, so each file copier call checks for it: starting and asking then
// give null, and stopping does nothing.
class CMainFrame::CFrameServerLinkHost final : public CServerLinkHost {
public:
    explicit CFrameServerLinkHost(CMainFrame& frame) : m_frame(frame) {}
    std::string ErrorText(int code, int detail) override {
        // The detail is cut to its low 16 bits. A code without a text gives an empty string, since
        // a std::string must not be built from null.
        const char* text = CErrorLog::GetErrorText(code, static_cast<uint16_t>(detail));
        return text != nullptr ? text : "";
    }
    CFileCopyProcessHndlr* StartFileCopier() override {
        // The copier is asked for after its thread has started; a failed start gives null.
        return m_frame.m_app != nullptr && m_frame.m_app->StartFileCopyThread()
                   ? m_frame.m_app->GetFileCopier()
                   : nullptr;
    }
    CFileCopyProcessHndlr* FileCopier() override {
        return m_frame.m_app != nullptr ? m_frame.m_app->GetFileCopier() : nullptr;
    }
    void StopFileCopier() override {
        if (m_frame.m_app != nullptr) {
            m_frame.m_app->StopFileCopyThread();
        }
    }
    bool IsTelephoneRecorderIdle() override {
        const CInternalRecorder* recorder = m_frame.m_recorder->Recorder();
        // Without a recorder the answer is false, so a caller that waits for an idle recorder does
        // not go ahead.
        return recorder != nullptr && !recorder->IsTelephoneRecording();
    }
    void ClearRecorderWriteError() override {
        const CInternalRecorder* recorder = m_frame.m_recorder->Recorder();
        const CRecallRecorder* telephone =
            recorder != nullptr ? recorder->Recorder(CInternalRecorder::kTelephone) : nullptr;
        // Both the telephone recorder and its WAV writer may be absent; there is then no error
        // mark to clear.
        if (telephone != nullptr && telephone->WavWriter() != nullptr) {
            telephone->WavWriter()->SetError(false);
        }
    }

private:
    CMainFrame& m_frame;
};

CMainFrame::CMainFrame(QWidget* parent, CProfile profile)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint),
      m_poster(std::make_unique<CNotificationPoster>(*this)),
      m_handlers(std::make_unique<CFrameCommandHandlers>(*this)),
      m_dispatcher(*m_handlers, m_poster.get()),
      m_profile(std::move(profile)) {
    setObjectName(QLatin1String(kObjectName));
    // The hosts come before the handlers that take them by reference, and the server link before
    // the login that uses it. Moving one of these lines up would dereference an empty pointer.
    m_statusParts = std::make_unique<CFrameStatusHost>(*this);
    m_errorLogHost = std::make_unique<CFrameErrorLogHost>(*this);
    m_serverLinkHost = std::make_unique<CFrameServerLinkHost>(*this);
    m_serverLink = std::make_unique<CServerLinkHandlers>(*m_serverLinkHost, m_poster.get());
    m_login = std::make_unique<CFrameLogin>(*this, *m_serverLink);
    m_statusHandlers = std::make_unique<CChannelStatusHandlers>(*m_statusParts);
    m_phoneHandlers = std::make_unique<CPhoneStatusHandlers>(*m_statusParts,
                                                             ThePositionRuntime().Part<CPhoneLineManager>());
    m_callHandlers =
        std::make_unique<CPhoneCallHandlers>(*m_statusParts, ThePositionRuntime().Part<CPhoneLineManager>());
    m_tddWindows = std::make_unique<CFrameTddTextWindows>(*m_poster);
    m_tddHandlers = std::make_unique<CTddStatusHandlers>(*m_tddWindows);
    m_phoneNotify = std::make_unique<CPhoneNotifyHandlers>(*m_phoneHandlers, *m_callHandlers, *m_tddHandlers);
    // The dispatcher is given plain pointers to parts the frame owns, so each Register in this
    // constructor has its matching Unregister in the destructor. A new registration needs both.
    m_dispatcher.Register<CChannelStatusNotifyHost>(m_statusHandlers.get());
    m_dispatcher.Register<CPhoneNotifyHost>(m_phoneNotify.get());
    m_dispatcher.Register<CServerLinkNotifyHost>(m_serverLink.get());
    m_dispatcher.Register<CLoginNotifyHost>(m_login.get());
    if (CurrentLayout().IsAlwaysOnTop()) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    setGeometry(CMainFrameLayout::CreateRect(ScreenSize()));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FrameClient"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The caption bar stays hidden until the start-up shows it.
    m_captionBar = new CMainStatusBar(*this, *m_poster, &CTime::GetCurrentTime, central);
    m_captionBar->hide();
    layout->addWidget(m_captionBar);
    m_childArea = new CChildFrameArea(central);
    layout->addWidget(m_childArea, 1);
    setCentralWidget(central);
    CreateBottomBar();
    m_drag = std::make_unique<CFramePopupDrag>(
        *this, *m_childArea, [this] { return m_screenArea; }, [this] { ResetScreenSaver(); });

    // The accelerators of the frame's menu: Alt+X exit, Alt+P program mode.
    struct SAccelerator {
        uint32_t id;
        QKeySequence keys;
    };
    for (const SAccelerator& accelerator :
         {SAccelerator{NotifyId::Exit, QKeySequence(Qt::ALT | Qt::Key_X)},
          SAccelerator{NotifyId::ProgramMode, QKeySequence(Qt::ALT | Qt::Key_P)}}) {
        auto* action = new QAction(this);
        action->setObjectName(QString::number(accelerator.id));
        action->setShortcut(accelerator.keys);
        // The shortcuts work whichever of the program's windows is active, popups and modeless
        // dialogs included.
        action->setShortcutContext(Qt::ApplicationShortcut);
        // Copied so that the lambda holds its own value; the accelerator list is gone after the
        // loop.
        const uint32_t id = accelerator.id;
        connect(action, &QAction::triggered, this, [this, id] { m_poster->PostNotification(id, 0); });
        addAction(action);
    }

    m_picMessage = new CPositionNotRespondingDlg(*m_poster, this);

    // The alarm bell is put together from three parts: the indicator that shows it on the caption
    // bar, the relay built on the position state and local card information, and the bell that
    // refers to both. The caption bar must exist by now.
    m_bellIndicator = std::make_unique<CCaptionBarBell>(*m_captionBar);
    m_relay = std::make_unique<CAlarmRelay>(ThePositionState(), ThePositionRuntime().LocalCicInfo());
    m_bell = std::make_unique<CAlarmBell>(*m_bellIndicator, *m_relay, m_diagLink);
    m_dispatcher.Register<CAlarmBellNotifyHost>(m_bell.get());
    // No sound card is opened yet: sounds go to one in memory.
    m_recorder = std::make_unique<CFrameRecorder>(
        CFrameRecorder::SParts{.device = MakeSilentSoundCard(),
                               .commands = *m_poster,
                               .keepAlive =
                                   [this](std::chrono::milliseconds duration) {
                                       // Keeps the window answering while the recorder waits, at
                                       // the price that other events and commands are handled
                                       // inside that wait.
                                       PumpMessagesFor(static_cast<uint32_t>(duration.count()));
                                   },
                               .redrawPopups =
                                   [this] {
                                       // The recorder is made before SetApplication is called, so
                                       // there may be no application to redraw yet.
                                       if (m_app != nullptr) {
                                           m_app->RedrawPopupScreens();
                                       }
                                   },
                               .window = this});
    m_dispatcher.Register<CRecorderNotifyHost>(m_recorder.get());
    m_saver = std::make_unique<CFrameScreenSaver>(*m_poster, *this, [this]() -> QWidget* {
        // The current view is known by an interface that need not be a widget. The cast gives null
        // for no view as well as for a view of another kind.
        return m_app != nullptr ? dynamic_cast<QWidget*>(m_app->GetCurrentScreenView()) : nullptr;
    });
    m_shutDown = std::make_unique<CFrameShutDownSteps>(CFrameShutDownSteps::SParts{.window = *this,
                                                                                   .dispatcher = m_dispatcher,
                                                                                   .commands = *m_poster,
                                                                                   .recorder = *m_recorder,
                                                                                   .saver = *m_saver});
    m_keyCalls = std::make_unique<CFrameKeyHandlerCalls>(*this);
    m_statistics =
        std::make_unique<CFrameStatistics>(*this, m_diagLink, [this] { m_handlers->OnRefreshPopUps(); });

    // The lambda reads the member on each call instead of keeping today's pointer, so the steps
    // see null once the destructor has deleted the bar.
    m_tickSteps = std::make_unique<CFrameTickSteps>([this] { return m_captionBar; }, *m_serverLink);
    m_ticker = std::make_unique<CMainFrameTicker>(*m_tickSteps, GetTickCount32());
    // Qt's default coarse timer may be off by about five percent; a precise one keeps the ticks
    // close to their interval.
    m_uiTimer.setTimerType(Qt::PreciseTimer);
    m_uiTimer.setInterval(kUiTimerMs);
    connect(&m_uiTimer, &QTimer::timeout, this, &CMainFrame::OnUiTimer);
    // Started last, when everything a tick reaches has been built.
    m_uiTimer.start();
}

CMainFrame::~CMainFrame() {
    // Nothing is posted to the frame once it starts going.
    m_poster->Detach();
    // The handlers leave the dispatcher while they still exist, so it is not left with pointers to
    // freed objects.
    m_dispatcher.Unregister<CChannelStatusNotifyHost>(m_statusHandlers.get());
    m_dispatcher.Unregister<CPhoneNotifyHost>(m_phoneNotify.get());
    m_dispatcher.Unregister<CServerLinkNotifyHost>(m_serverLink.get());
    m_dispatcher.Unregister<CLoginNotifyHost>(m_login.get());
    m_dispatcher.Unregister<CRecorderNotifyHost>(m_recorder.get());
    m_dispatcher.Unregister<CAlarmBellNotifyHost>(m_bell.get());
    // Stopped before the parts go, because a tick uses the ticker, its steps and the caption bar.
    m_uiTimer.stop();
    m_handlers->StopInputAlarmTimer();
    m_keyCalls.reset();
    m_drag.reset();
    // Users go before what they use: the shut-down steps refer to both the saver and the recorder,
    // so they are freed ahead of them.
    m_shutDown.reset();
    m_saver.reset();
    m_recorder.reset();
    // Qt deletes child widgets only after the frame's own members are gone,
    // but the caption bar and the PIC notice hold the poster (and the frame
    // as their host): they go now, while all they use is still there.
    delete m_picMessage.data();
    delete m_captionBar;
    // Cleared because the tick steps and UpdateStatusBar test this pointer to learn whether there
    // is a bar.
    m_captionBar = nullptr;
}

CNotificationHost& CMainFrame::Commands() {
    return *m_poster;
}

CMainFrameHost& CMainFrame::KeyHandlerCalls() {
    return *m_keyCalls;
}

void CMainFrame::CreateBottomBar() {
    m_bottomBar = new QStatusBar(this);
    m_bottomBar->setObjectName(QString::number(kIdBottomStatusBar));
    m_bottomBar->setSizeGripEnabled(false);
    auto makePane = [this](uint32_t id) {
        auto* pane = new QLabel(QStringLiteral(" "), m_bottomBar);
        // The pane's id becomes its object name, as for the bar itself, so a pane can be found by
        // number.
        pane->setObjectName(QString::number(id));
        pane->setFixedWidth(kBottomPaneWidth);
        m_bottomBar->addPermanentWidget(pane);
        return pane;
    };
    m_scpPane = makePane(kIdPaneScp);
    m_demoPane = makePane(kIdPaneDemo);
    setStatusBar(m_bottomBar);
}

bool CMainFrame::event(QEvent* event) {
    // Notifications reach the frame as Qt events of their own kind and are handled here, on the
    // frame's thread. They count as handled even when OnCommand knows no such id, so they do not
    // go on to QMainWindow.
    if (const CNotificationEvent* notification = CNotificationEvent::From(event)) {
        OnCommand(notification->Notification());
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::OnCommand(uint32_t id, intptr_t param) {
    return OnCommand(CNotification(id, param));
}

bool CMainFrame::OnCommand(const CNotification& notification) {
    // The dispatcher has the first say; the frame and the application see an id only after it was
    // declined.
    if (m_dispatcher.OnCommand(notification)) {
        return true;
    }
    return OnFrameCommand(notification.Id());
}

bool CMainFrame::OnFrameCommand(uint32_t id) {
    // What the dispatcher passes on: the framework's exit command ends the
    // program; the frame has no other command of its own, and the rest is
    // the application's.
    if (id != ID_APP_EXIT) {
        // Without an installed handler the command is reported as not handled; calling an empty
        // std::function would throw.
        return m_appCommand && m_appCommand(id);
    }
    // Set before the exit is carried out, so a PumpMessagesFor further up the call stack returns
    // instead of waiting out its time.
    m_appExitDone = true;
    if (m_appExit) {
        m_appExit();
    } else {
        // Not quit(): that first asks every window to close, and a window
        // that refuses (the start-up's status window) would cancel the exit.
        QCoreApplication::exit(0);
    }
    return true;
}

void CMainFrame::UpdateStatusBar(uint32_t pane, int count, intptr_t value) {
    if (m_captionBar != nullptr) {
        m_captionBar->UpdatePane(pane, count, value);
    }
}

void CMainFrame::SetMessageText(const std::string& text) {
    // Shown without a time limit: the text stays until another message replaces it, and an empty
    // text clears it.
    m_bottomBar->showMessage(QString::fromStdString(text));
}

std::string CMainFrame::GetMessageText() const {
    return m_bottomBar->currentMessage().toStdString();
}

QString CMainFrame::GetPaneText(uint32_t paneId) const {
    if (paneId == kIdPaneScp) {
        return m_scpPane->text();
    }
    if (paneId == kIdPaneDemo) {
        return m_demoPane->text();
    }
    return {};
}

// Handles events for at least the given time, or until the exit command has run. Events are
// processed once even for 0, and the time is checked between sleeps of 100 ms, so the wait can run
// over: 250 ms with quick events ends at about 300. Handlers run inside this call, so the caller
// must expect the frame's state to have changed when it returns.
void CMainFrame::PumpMessagesFor(uint32_t milliseconds) {
    constexpr auto kPumpSleep = std::chrono::milliseconds(100);
    const uint32_t start = GetTickCount32();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_appExitDone || TickDiff(start, GetTickCount32()) >= milliseconds) {
            return;
        }
        std::this_thread::sleep_for(kPumpSleep);
    }
}

void CMainFrame::OnUiTimer() {
    m_ticker->OnTimer(GetTickCount32());
}

void CMainFrame::ResetScreenSaver() {
    m_saver->Reset();
}

CPositionNotRespondingDlg* CMainFrame::GetPicMessageDialog() const {
    return m_picMessage;
}

std::string CMainFrame::FormatCaptionStatus(const std::string& text) {
    return CaptionStatusStack().FormatTopText(text.c_str());
}

void CMainFrame::RestartIdleCountdown() {
    ResetScreenSaver();
}

QSize CMainFrame::ScreenSize() const {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all the size is invalid, and the layout calculations are given that.
    return screen != nullptr ? screen->size() : QSize();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ApplyLayout(CurrentLayout());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const CMainFrameLayout layout = CurrentLayout();
    // The layout goes first because it may change the geometry again; the screen area is then
    // worked out from the size the window ended with.
    ApplyLayout(layout);
    RecalcScreenArea(layout);
}

void CMainFrame::ApplyLayout(const CMainFrameLayout& layout) {
    const std::optional<QRect> wanted = layout.ResizedRect(ScreenSize());
    // Nothing is done when the layout asks for no particular rectangle, when this call comes from
    // the geometry change below, or when the window is already in place. The last two keep
    // resizeEvent from calling back here without end.
    if (!wanted || m_applyingLayout || geometry() == *wanted) {
        return;
    }
    // Shown maximised or resized, a half-screen position keeps its area.
    m_applyingLayout = true;
    // The maximised state is taken off before the geometry is set, as it would otherwise compete
    // with the wanted rectangle. Other state bits, such as minimised, are kept.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    setGeometry(*wanted);
    m_applyingLayout = false;
}

void CMainFrame::RecalcScreenArea(const CMainFrameLayout& layout) {
    // Depends on the heights of both bars, so it must run again whenever one of them changes and
    // not just when the frame does.
    m_screenArea = layout.ScreenArea(rect(), m_captionBar->height(), m_bottomBar->height(), ScreenSize());
}

void CMainFrame::BeginPopupDrag(QWidget* popupFrame, QPoint pressPoint) {
    m_drag->Begin(popupFrame, pressPoint);
}

bool CMainFrame::IsDragging() const {
    return m_drag->IsDragging();
}

QRect CMainFrame::GetDragRect() const {
    return m_drag->Outline();
}

void CMainFrame::ShowCaptionBar() {
    // The frame has no menu to take off: its two accelerators are actions of
    // the window itself.
    if (!m_captionBar->IsCreated()) {
        // Done on the first showing only; later calls just show the bar again.
        m_captionBar->Setup();
    }
    m_captionBar->show();
    // Showing the bar does not resize the frame, so no resizeEvent would bring the area up to
    // date.
    RecalcScreenArea(CurrentLayout());
}

CErrorLogHost& CMainFrame::ErrorLogHost() {
    return *m_errorLogHost;
}

void CMainFrame::UpdateBottomStatusBar() {
    // The panes are not bound to the position state: after a change they keep their old texts
    // until this is called.
    const CBottomStatusTexts texts = BottomStatusTexts(ThePositionState());
    m_scpPane->setText(QString::fromStdString(texts.scp));
    m_demoPane->setText(QString::fromStdString(texts.demo));
}

void CMainFrame::SetApplication(CKelvoNTApp& app, CProcessLauncher& launcher, CStartUpServices services) {
    m_app = &app;
    m_shutDown->SetApplication(&app, &launcher, services.controlSocket, services.stores);
    // `services` is the frame's own copy. A part the caller left null is filled with the frame's
    // part, and one the caller supplied is kept, so all of this must be done before the start-up
    // object receives the set.
    if (services.networkLink == nullptr) {
        services.networkLink = m_serverLink.get();
    }
    if (services.login == nullptr) {
        services.login = m_login.get();
    }
    m_login->SetApplication(&app);
    // Taken after the default is filled in, so it names the login the start-up will use.
    m_pLogin = services.login;
    if (services.screenSaver == nullptr) {
        services.screenSaver = &m_saver->Saver();
    }
    if (services.recorder == nullptr) {
        services.recorder = m_recorder.get();
    }
    m_startUpHost = std::make_unique<CFrameStartUpHost>(*this);
    // Built last: it is given the host by reference and the completed services.
    m_startUp = std::make_unique<CPositionStartUp>(app, *m_startUpHost, services);
}

bool CMainFrame::Create() {
    // The window and its bars are made with the frame object.
    return m_captionBar != nullptr && m_bottomBar != nullptr;
}

void CMainFrame::ShowMaximized() {
    // With a layout that sets its own rectangle, the show and resize events that follow bring the
    // window back to it through ApplyLayout.
    showMaximized();
    update();
}

void CMainFrame::SetGroupTitle(const std::string& title) {
    m_captionBar->SetTitle(title);
}

void CMainFrame::StartUp() {
    // Does nothing until SetApplication has made the start-up object.
    if (m_startUp) {
        m_startUp->StartUp();
    }
}
