#include "runtime/ui/CKelvoNTProgram.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "drawing/KeyFont.h"
#include "drawing/ScreenPalette.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CClockSetter.h"
#include "platform/CDetachedProcessLauncher.h"
#include "platform/CFileSaveChooser.h"
#include "platform/CMessageBox.h"
#include "platform/CPresetAnswerHost.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "runtime/core/app/BottomStatusBar.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CRestartOptionsLauncher.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/recorder/CFileCopyThread.h"
#include "runtime/core/recorder/CPlaybackIf.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/core/statistics/CStatistics.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/core/status/CStatusThread.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"
#include "runtime/keys/core/CProgramRuntime.h"
#include "runtime/keys/core/CUIHndlr.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/paging/CEncoderHistory.h"
#include "runtime/ui/CAboutDlg.h"
#include "runtime/ui/CAppE911KeyHost.h"
#include "runtime/ui/CAppIntercomHost.h"
#include "runtime/ui/CAppOperatorDialogHost.h"
#include "runtime/ui/CAppScreenKeyHost.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CFrameCommandHandlers.h"
#include "runtime/ui/CFrameRecorder.h"
#include "runtime/ui/CFrameStatistics.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"
#include "runtime/ui/CPositionStartUpServices.h"
#include "runtime/ui/CProgramDiagHost.h"
#include "runtime/ui/CProgramTakeoverHost.h"
#include "runtime/ui/CQtInitStatusDisplay.h"
#include "runtime/ui/CWidgetFileSaveHost.h"
#include "runtime/ui/CWidgetMessageBoxHost.h"
#include "runtime/ui/ServicePasswordCommand.h"
#include "runtime/ui/SoundCard.h"
#include "runtime/ui/screens/CQtScreenWindows.h"
#include "runtime/ui/screens/CScreenKeyRouter.h"
#include "widgets/CSignalBridge.h"

namespace fs = std::filesystem;

namespace {

// The receive thread's packet log. The program ran from its own folder
// under the root, and the log lay in that working folder; here the program
// may start from anywhere, so the log goes to that folder, made when
// missing, and not wherever the program was started from.
fs::path PacketLogPath() {
    const fs::path folder = CRootFolder::ProgramPath();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder / "Messages.txt";
}

// Closing the main window (the window manager's close, a session ending)
// takes the Exit command's road, so the position is taken down in order and
// its files saved; the window stays until the program ends.
class CCloseToExit final : public QObject {
public:
    explicit CCloseToExit(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_frame || event->type() != QEvent::Close || m_frame.IsShuttingDown()) {
            return false;
        }
        event->ignore();
        m_frame.Commands().PostNotification(NotifyId::Exit, 0);
        return true;
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

CKelvoNTProgram::CKelvoNTProgram(const CProgramOptions& options) : m_options(options) {
    // Questions go to real message boxes; with --demo the question asked
    // when no card device opens is answered "Demo Mode" without a window.
    std::shared_ptr<CMessageBoxHost> host = std::make_shared<CWidgetMessageBoxHost>();
    if (m_options.demo) {
        host = std::make_shared<CPresetAnswerHost>(CCicNotRespondingDlg::IDD, IDOK, std::move(host));
    }
    CMessageBox::Install(std::move(host));
    CFileSaveChooser::Install(std::make_shared<CWidgetFileSaveHost>());

    m_detachedLauncher = std::make_unique<CDetachedProcessLauncher>();
    // The program started again keeps --demo; the device path it keeps
    // through the environment.
    m_launcher = std::make_unique<CRestartOptionsLauncher>(
        *m_detachedLauncher,
        m_options.demo ? std::vector<std::string>{"--demo"} : std::vector<std::string>{});
    m_parts = std::make_unique<CPositionStartUpServices>();
    m_initStatus = std::make_unique<CQtInitStatusDisplay>(ThePositionState());
    m_statistics = std::make_unique<CStatistics>();
    m_takeover = std::make_unique<CProgramTakeoverHost>();
    m_app = std::make_unique<CKelvoNTApp>(*m_launcher);
    m_app->SetPacketLogPath(PacketLogPath().string());
    m_parts->SetToneGenerator(&m_app->GetToneGenerator());
    m_intercomHost = std::make_unique<CAppIntercomHost>(*m_app);
    m_e911Parts = std::make_unique<CAppE911KeyHost>(*m_app);
    m_keyServices = std::make_unique<CRegistryKeyHost>();
    // The key handlers' pending mode lives in the application object.
    m_runtime = MakePositionRuntime({.keyHandlers = m_keyServices.get(), .pendingModeKeeper = m_app.get()});
    m_encoderHistory = std::make_unique<CEncoderHistory>();
    InstallEncoderHistoryHost(m_encoderHistory.get());
    m_frame = std::make_unique<CMainFrame>();
    m_frame->Recorder().SetDevice(MakeSoundCard(CProfile::ProgramProfile(), m_options.soundInput));
    m_app->AddAutomationObject(CPlaybackIf::kProgId, m_frame->Recorder().PlaybackIf());
    CPositionRuntime& runtime = m_runtime->Runtime();
    m_operatorDialogs =
        std::make_unique<CAppOperatorDialogHost>(runtime, runtime.SystemClock(), m_frame->Commands());
    m_frame->Statistics().SetStores(m_statistics.get(), m_encoderHistory.get());
    m_screenKeyParts = std::make_unique<CAppScreenKeyHost>(*m_app, m_frame->Commands(), &KeyFamilyHost());
    InstallKeyFamilyHost(m_screenKeyParts.get());
    m_screenKeyParts->SetBackgroundDiagnostics(&m_frame->DiagnosticsLink());
    m_frame->SetApplication(*m_app, *m_launcher, m_parts->Services());
    m_diagHost = std::make_unique<CProgramDiagHost>(*m_app, *m_frame);
    m_diagHost->SetStores(m_statistics.get(), m_encoderHistory.get());
    m_frame->Handlers().SetDiagDialogHost(m_diagHost.get());
    m_parts->SetDiagnostics(&m_frame->DiagnosticsLink());
    m_parts->SetServerLink(&m_frame->ServerLink());
    m_app->SetShutDownSteps(m_diagHost.get());
    m_app->SetThreadFactories(ThreadFactories());
    // The copies of call recordings to the server report to the main frame.
    m_app->SetFileCopyThreadFactory([this](CCICard* device) -> CWorkerPtr<CKelvoThread> {
        return MakeWorker<CFileCopyThread>(device, &m_frame->Commands());
    });
    m_frame->Dispatcher().SetTargets(&m_parts->ControlSocket());
    CPositionStartUpServices::Configure(*m_frame->GetStartUp());
    // Noted from the event loop, after the start's own log lines.
    m_frame->GetStartUp()->SetScreensReadyHook([this] {
        QMetaObject::invokeMethod(
            m_frame.get(), [this] { NoteRunning(); }, Qt::QueuedConnection);
    });

    // The key presses on the screens reach the key handlers through the UI
    // handler.
    m_uiHandler = std::make_unique<CUIHndlr>();
    m_keyRouter = std::make_unique<CScreenKeyRouter>(m_uiHandler.get());
    m_screens = std::make_unique<CQtScreenWindows>(*m_frame, *m_frame->GetChildFrameArea(), m_frame.get());
    m_screens->SetApplication(m_app.get());
    m_screens->SetKeyInput(m_keyRouter.get());
    m_screens->SetCommandSender([this](const CNotification& command) { m_frame->OnCommand(command); });
    m_app->SetScreenWindows(m_screens.get());

    theErrorLog.SetHost(&m_frame->ErrorLogHost());
    // The key handlers' status bar and cursor calls go to the main frame.
    m_runtime->AttachFrame({.errorReports = &theErrorLog,
                            .notifications = &m_frame->Commands(),
                            .mainFrame = &m_frame->KeyHandlerCalls()});
    m_frame->SetAppCommandHandler([this](uint32_t id) { return OnAppCommand(id); });
    m_frame->installEventFilter(new CCloseToExit(*m_frame));
    m_signals = std::make_unique<CSignalBridge>([this](int signal) { OnSignal(signal); });
}

CKelvoNTProgram::~CKelvoNTProgram() {
    // A worker still asking the operator gets its answer now and asks no
    // more: the windows it would ask in go first.
    CMessageBox::ReleaseWaitingThreads();
    m_signals.reset();
    m_runtime->DetachFrame();
    theErrorLog.SetHost(nullptr);
    m_app->SetScreenWindows(nullptr);
    if (m_screens) {
        m_screens->CloseAllDocuments();
    }
    m_screens.reset();
    m_keyRouter.reset();
    m_uiHandler.reset();
    m_parts->SetDiagnostics(nullptr);
    m_parts->SetServerLink(nullptr);
    m_screenKeyParts->SetBackgroundDiagnostics(nullptr);
    m_app->SetShutDownSteps(nullptr);
    m_operatorDialogs.reset();
    m_frame->Handlers().SetDiagDialogHost(nullptr);
    m_frame.reset();
    InstallEncoderHistoryHost(nullptr);
    m_runtime.reset();
    InstallKeyFamilyHost(&m_screenKeyParts->Next());
    m_screenKeyParts.reset();
    m_e911Parts.reset();
    m_intercomHost.reset();
    m_parts->SetToneGenerator(nullptr);
    m_app.reset();
    m_diagHost.reset();
    m_takeover.reset();
    CFileSaveChooser::Install(nullptr);
    CMessageBox::Install(nullptr);
}

CWorkerThreads::Factories CKelvoNTProgram::ThreadFactories() {
    auto startUpThread = [this](CCICard* device) {
        // The error log and the notifications are the installed ones; the
        // statistics and the position state the program's; the background
        // diagnostics the frame's link.
        CInitStrtServices services;
        services.diagnostics = &m_frame->DiagnosticsLink();
        services.display = m_initStatus.get();
        services.statistics = m_statistics.get();
        services.positionState = &m_runtime->Runtime().PositionState();
        // The controlling position loads the line assignments of the group
        // open now.
        services.lineAssignmentsFile = m_app->MakeGroupPath("lassign.set");
        // Asked from the start-up thread, shown by the main thread.
        services.runCicNotRespondingDialog = [frame = QPointer<CMainFrame>(m_frame.get())] {
            LogLine("kelvont: the interface card does not answer: asking the operator");
            return CCicNotRespondingDlg::RunWithDiagnostics(frame);
        };
        return MakeInitStrtThread(device, std::move(services));
    };
    // The status thread decodes the cards' reports with the installed
    // notification sink and card table into the running position's state,
    // counts them in the program's statistics and sets the position's clock.
    auto statusThread = [this](CCICard* device) {
        CStatusServices services;
        services.statistics = m_statistics.get();
        services.positionState = &m_runtime->Runtime().PositionState();
        services.clock = &m_runtime->Runtime().SystemClock();
        return MakeStatusThread(device, services);
    };
    // The background diagnostics supervise the rack with the installed
    // runtime, error log and notifications, and print the program's
    // statistics; the frame's link reaches the thread.
    auto diagnosticsThread = [this](CCICard* device) {
        CBkGndDiagServices services;
        services.statistics = m_statistics.get();
        services.host = m_diagHost.get();
        return MakeBkGndDiagThread(device, std::move(services), &m_frame->DiagnosticsLink());
    };
    // The transmit threads drop every packet in the running position's Demo
    // Mode, and a key transmitting stops the running audio bus test.
    CTransmitServices transmit;
    transmit.position = &m_runtime->Runtime().PositionState();
    transmit.stopAudioBusTest = [link = &m_frame->DiagnosticsLink()] { link->StopAudioBusTest(); };
    return {startUpThread, diagnosticsThread, statusThread, std::move(transmit)};
}

CMainFrame& CKelvoNTProgram::Frame() {
    return *m_frame;
}

CKelvoNTApp& CKelvoNTProgram::App() {
    return *m_app;
}

bool CKelvoNTProgram::Start() {
    LogLine("kelvont: starting on " + CRootFolder::Get().string() + (m_options.demo ? " (--demo)" : ""));
    if (!m_app->InitInstance(*m_frame, m_frame->Commands())) {
        return false;
    }
    // The start-up has opened the card device, or found none.
    CCICard* device = m_app->GetCardDevice();
    if (device != nullptr && device->IsOpen() != 0) {
        LogLine(device->IsCam() != 0 ? std::string("kelvont: card device open: the USB audio module")
                                     : "kelvont: card device open: " + device->GetDevicePath());
    } else {
        LogLine("kelvont: no card device open");
    }
    return true;
}

void CKelvoNTProgram::NoteRunning() {
    if (m_notedRunning) {
        return;
    }
    m_notedRunning = true;
    const bool demo = m_frame->GetPaneText(kIdPaneDemo) == QStringLiteral("Demo Mode");
    LogLine("kelvont: running, group " + m_app->GetCurrentGroupName() + ", " +
            std::to_string(m_screens->GetDocuments().size()) + " screens open, home screen " +
            m_app->GetHomeScreen() + (demo ? ", Demo Mode" : ""));
}

int CKelvoNTProgram::Run() {
    QApplication::exec();
    const int status = m_app->ExitInstance();
    std::string order;
    for (const std::string& name : m_app->GetStopOrder()) {
        order += (order.empty() ? "" : ", ") + name;
    }
    LogLine("kelvont: worker threads stopped: " + (order.empty() ? std::string("none started") : order));
    return status;
}

void CKelvoNTProgram::OnSignal(int signal) {
    LogLine(std::string("kelvont: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, exiting");
    // A modal question still open (the start-up's, say) is closed as its
    // Escape key would close it, so the exit is not held up behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    m_frame->Commands().PostNotification(NotifyId::Exit, 0);
}

bool CKelvoNTProgram::OnAppCommand(uint32_t id) {
    if (id != ID_APP_ABOUT) {
        return false;
    }
    CAboutDlg::Run(m_frame.get());
    return true;
}

int CKelvoNTProgram::Main(int argc, char** argv) {
    const CProgramOptions options = CProgramOptions::Parse(argc, argv);
    if (const std::optional<int> status =
            CCommandLine::Answer(options.action, options.error, "kelvont", CProgramOptions::Usage())) {
        return *status;
    }
    fs::path root = options.root.empty() ? CRootFolder::Get() : options.root;
    if (const std::string problem = CheckRootFolder(root); !problem.empty()) {
        std::fprintf(stderr, "kelvont: %s\n", problem.c_str());
        return CProgramOptions::kUnreadableRoot;
    }
    // Absolute, so that the program restarted or the editor started beside
    // it finds the same root whatever their working folder.
    std::error_code ignored;
    root = fs::absolute(root, ignored);
    CRootFolder::Set(root);
    if (options.setServicePassword) {
        return SetServicePasswordFromTerminal();
    }
    if (!options.device.empty()) {
        // Through the environment, so the program restarted by itself keeps it.
        ::setenv("VEXL_CICDEV", options.device.c_str(), 1);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvont"));
    InstallFontSubstitutions();
    // The screens are drawn in true colour: no screen palette is in use.
    InitScreenPalette(CDisplayCaps::TrueColour());
    std::setlocale(LC_NUMERIC, "C");
    CKelvoNTProgram program(options);
    if (!program.Start()) {
        return 1;
    }
    return program.Run();
}
