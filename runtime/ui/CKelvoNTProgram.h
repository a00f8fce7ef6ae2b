#pragma once

#include <memory>

#include "runtime/core/app/CProgramOptions.h"

class CErrorLog;
class CKelvoNTApp;
class CMainFrame;
class CPositionStartUp;
class CProcessLauncher;
class CSignalBridge;

// The position program put together: the application object, the main
// window, the start-up, the error log, the notification road and the
// signals, made in the order they depend on each other and taken apart in
// reverse. Needs a running QApplication; main thread only.
class CKelvoNTProgram {
public:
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
    CPositionStartUp& StartUp();

    // The whole program: options, root folder, QApplication, Start, Run.
    static int Main(int argc, char** argv);

private:
    class CFrameAdapter;
    class CStores;

    // A signal asked the program to end: the Exit command's road.
    void OnSignal(int signal);
    // Logs, once, that the position is up (its screens open).
    void NoteRunning();

    CProgramOptions m_options;
    std::unique_ptr<CProcessLauncher> m_launcher;
    std::unique_ptr<CErrorLog> m_errorLog;
    std::unique_ptr<CStores> m_stores;
    std::unique_ptr<CKelvoNTApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CPositionStartUp> m_startUp;
    std::unique_ptr<CFrameAdapter> m_frameAdapter;
    std::unique_ptr<CSignalBridge> m_signals;
    bool m_notedRunning = false;
};
