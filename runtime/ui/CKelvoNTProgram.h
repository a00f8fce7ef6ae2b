#pragma once

#include <cstdint>
#include <memory>

#include "runtime/core/app/CProgramOptions.h"
#include "runtime/core/device/CWorkerThreads.h"

class CProgramDiagHost;
class CAppE911KeyHost;
class CAppScreenKeyHost;
class CAppIntercomHost;
class CAppOperatorDialogHost;
class CKelvoNTApp;
class CMainFrame;
class CPositionStartUpServices;
class CProcessLauncher;
class CProgramRuntime;
class CQtInitStatusDisplay;
class CQtScreenWindows;
class CProgramTakeoverHost;
class CRegistryKeyHost;
class CScreenKeyRouter;
class CSignalBridge;
class CStatistics;
class CEncoderHistory;
class CUIHndlr;

// The position program put together: the application object, the main
// window, the start-up, the error log, the notification road and the
// signals, made in the order they depend on each other and taken apart in
// reverse. Needs a running QApplication; main thread only.
class CKelvoNTProgram {
public:
    // The application's about box command.
    static constexpr uint32_t ID_APP_ABOUT = 57664;

    explicit CKelvoNTProgram(const CProgramOptions& options);
    ~CKelvoNTProgram();
    CKelvoNTProgram(const CKelvoNTProgram&) = delete;
    CKelvoNTProgram& operator=(const CKelvoNTProgram&) = delete;

    // Brings the position up: the application's start, the main window
    // shown, the start-up run. False when the program does not run.
    bool Start();
    // Runs the event loop until the program exits and takes the position
    // down; the process's exit status.
    int Run();

    CMainFrame& Frame();
    CKelvoNTApp& App();

    // The whole program: options, root folder, QApplication, Start, Run.
    static int Main(int argc, char** argv);

private:
    // A signal asked the program to end: the Exit command's road.
    void OnSignal(int signal);
    // The application's own commands; true when handled.
    bool OnAppCommand(uint32_t id);
    // Logs, once, that the position is up (its screens open).
    void NoteRunning();
    // The worker threads the position's start-up makes: the start-up thread
    // with the status window and the interface card question on the screen.
    CWorkerThreads::Factories ThreadFactories();

    CProgramOptions m_options;
    // The start-up thread's status window; it outlives the thread.
    std::unique_ptr<CQtInitStatusDisplay> m_initStatus;
    std::unique_ptr<CProcessLauncher> m_detachedLauncher;
    std::unique_ptr<CProcessLauncher> m_launcher;  // starts through m_detachedLauncher
    std::unique_ptr<CPositionStartUpServices> m_parts;
    // The one statistics store: the start-up thread builds its records, the
    // status thread counts in it. Made before the application object, whose
    // worker threads use it, and freed after it.
    std::unique_ptr<CStatistics> m_statistics;
    // The pages sent, installed for the run; loaded at start-up, saved at exit.
    std::unique_ptr<CEncoderHistory> m_encoderHistory;
    // The takeover table the status thread and the takeover keys share;
    // freed after the application object, whose worker threads use it.
    std::unique_ptr<CProgramTakeoverHost> m_takeover;
    std::unique_ptr<CKelvoNTApp> m_app;
    std::unique_ptr<CProgramDiagHost> m_diagHost;
    std::unique_ptr<CAppIntercomHost> m_intercomHost;
    std::unique_ptr<CAppE911KeyHost> m_e911Parts;
    // The key families' parts with the application's screens in front,
    // installed for the run.
    std::unique_ptr<CAppScreenKeyHost> m_screenKeyParts;
    // What the runtime core calls of the key handlers, installed for the run.
    std::unique_ptr<CRegistryKeyHost> m_keyServices;
    // The running position's services as this program installed them.
    std::unique_ptr<CProgramRuntime> m_runtime;
    std::unique_ptr<CMainFrame> m_frame;
    // The console and trunking keys' dialogs, installed for the run.
    std::unique_ptr<CAppOperatorDialogHost> m_operatorDialogs;
    std::unique_ptr<CUIHndlr> m_uiHandler;
    std::unique_ptr<CScreenKeyRouter> m_keyRouter;
    std::unique_ptr<CQtScreenWindows> m_screens;
    std::unique_ptr<CSignalBridge> m_signals;
    bool m_notedRunning = false;
};
