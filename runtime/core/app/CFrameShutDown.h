#pragma once

#include <chrono>

class CFrameShutDownHost;
class CPositionState;
class CScpResignation;

// The main frame's ways out, as ordered steps:
//
// Program mode (32793): the exit warning (not in Demo Mode); stop the alert
// sound; delete the internal recorder and the position volume store;
// announce the SCP's shut-down; save the encoder history; the application's
// shut-down; save the error log; start the editor; delete the run-time macros; set the shut-down
// flag; close the outside utilities and the local control socket; post the
// application's exit.
//
// Exit (32791): close the outside utilities and the local control socket;
// the exit clean-up; set the shut-down flag; post the application's exit.
//
// Restart (32888, 32935 and the restart request): as exit, with the restart
// flag set just before the shut-down flag.
//
// The exit clean-up: stop a playing tone and wait 200 ms; stop the alert
// sound; delete the internal recorder and the position volume store;
// destroy the TDD and dimmer windows; announce the SCP's shut-down; the
// application's shut-down; save the error log; save the local volumes to the group's
// "VULOCAL.SET" (forced); save the line assignments to the group's
// "lassign.set" (not in Demo Mode); save the encoder history; delete the
// run-time macros.
//
// The error log is saved once the worker threads have stopped, so it holds
// every error they raised, and before a restart starts the program again,
// which loads it.
//
// Only the first of these requests runs: once one has begun, the program is
// on its way out and a second one (a key pressed twice, a restart arriving
// during exit) does nothing, so threads are not stopped, files saved or the
// editor started twice.
class CFrameShutDown {
public:
    static constexpr uint32_t kIdExit = 32791;
    static constexpr uint32_t kIdProgramMode = 32793;
    static constexpr uint32_t kIdChangeScreenGroup = 32888;
    static constexpr uint32_t kIdNetworkRestart = 32935;
    static constexpr std::chrono::milliseconds kToneStopWait{200};

    // All outlive this object.
    CFrameShutDown(CFrameShutDownHost& hooks, CPositionState& position, CScpResignation& scp);

    // Each returns false when a way out had already begun (nothing done).
    bool ProgramMode();
    bool Exit();
    bool Restart();

    bool HasBegun() const { return m_begun; }

private:
    bool Begin();
    // Exit, or restart when asked: the restart flag before the shut-down flag.
    bool Leave(bool restart);
    void CloseOutsideUtilities();
    void ExitCleanUp();
    void DeleteRuntimeMacros();

    CFrameShutDownHost& m_hooks;
    CPositionState& m_position;
    CScpResignation& m_scp;
    bool m_begun = false;
};
