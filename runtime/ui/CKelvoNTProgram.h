#pragma once

#include <memory>

#include "runtime/core/app/CProgramOptions.h"

class CMainFrame;
class CSignalBridge;

// The position program put together: the application object, the main
// window, the start-up, the notification road and the signals, in the
// order they depend on each other, and taken apart again in reverse.
// Needs a running QApplication; main thread only.
class CKelvoNTProgram {
public:
    explicit CKelvoNTProgram(const CProgramOptions& options);
    ~CKelvoNTProgram();
    CKelvoNTProgram(const CKelvoNTProgram&) = delete;
    CKelvoNTProgram& operator=(const CKelvoNTProgram&) = delete;

    // Brings the position up: the application's start, the main window
    // shown, the start-up run. False when the program does not run (the
    // application's start failed, or the operator chose Exit).
    bool Start();
    // Runs the event loop until the program exits and takes the position
    // down; the process's exit status.
    int Run();

    CMainFrame& Frame();

    // The whole program: options, root folder, QApplication, Start, Run.
    static int Main(int argc, char** argv);

private:
    // A signal asked the program to end: the Exit command's road.
    void OnSignal(int signal);

    CProgramOptions m_options;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CSignalBridge> m_signals;
};
