/*
 * Takes the program down once, into the editor, to an exit or to a restart. ProgramMode, Exit and
 * Restart share the m_begun latch, so the first one wins and later ones return false with nothing
 * done. Each way sets the shut-down flag before it posts the exit. Their orders differ: Leave
 * closes the outside utilities before the clean-up, ProgramMode only after the editor was started.
 */
#include "runtime/core/app/CFrameShutDown.h"

#include "model/MacroMaps.h"
#include "runtime/core/app/CFrameShutDownHost.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CScpResignation.h"

CFrameShutDown::CFrameShutDown(CFrameShutDownHost& hooks, CPositionState& position, CScpResignation& scp)
    : m_hooks(hooks), m_position(position), m_scp(scp) {}

bool CFrameShutDown::Begin() {
    if (m_begun) {
        return false;
    }
    // Set before the first step runs, so a second request that arrives during the shutdown is
    // turned away.
    m_begun = true;
    return true;
}

bool CFrameShutDown::ProgramMode() {
    if (!Begin()) {
        return false;
    }
    if (m_position.GetState() != PS_DEMO_MODE) {
        m_hooks.ShowExitWarning();
    }
    m_hooks.StopAlertSound();
    m_hooks.DeleteInternalRecorder();
    m_hooks.DeletePositionVolumeStore();
    m_scp.Announce();
    m_hooks.SaveEncoderHistory();
    m_hooks.ShutDownApplication();
    m_hooks.SaveErrorLog();
    m_hooks.StartEditor();
    DeleteRuntimeMacros();
    m_hooks.SetShutDownFlag();
    CloseOutsideUtilities();
    m_hooks.PostAppExit();
    return true;
}

bool CFrameShutDown::Exit() {
    return Leave(false);
}

bool CFrameShutDown::Restart() {
    return Leave(true);
}

bool CFrameShutDown::Leave(bool restart) {
    if (!Begin()) {
        return false;
    }
    CloseOutsideUtilities();
    ExitCleanUp();
    if (restart) {
        m_hooks.SetRestartFlag();
    }
    m_hooks.SetShutDownFlag();
    m_hooks.PostAppExit();
    return true;
}

void CFrameShutDown::CloseOutsideUtilities() {
    m_hooks.CloseOutsideUtilities();
    m_hooks.DeleteLocalControlSocket();
}

void CFrameShutDown::ExitCleanUp() {
    if (m_hooks.IsTonePlaying()) {
        m_hooks.StopTone();
        // The wait follows only a tone that was just stopped; a silent exit is not delayed.
        m_hooks.Sleep(kToneStopWait);
    }
    m_hooks.StopAlertSound();
    m_hooks.DeleteInternalRecorder();
    m_hooks.DeletePositionVolumeStore();
    m_hooks.DestroyTddAndDimmerWindows();
    m_scp.Announce();
    m_hooks.ShutDownApplication();
    m_hooks.SaveErrorLog();
    // The local volumes and line assignments are saved on exit and restart only; ProgramMode
    // leaves them out.
    m_position.SaveLocalVolumes(m_hooks.MakeGroupPath("VULOCAL.SET"), 1, 0);
    // Nothing is written in Demo Mode (the position state's own rule).
    m_position.SaveLineAssignments(m_hooks.MakeGroupPath("lassign.set"));
    m_hooks.SaveEncoderHistory();
    DeleteRuntimeMacros();
}

void CFrameShutDown::DeleteRuntimeMacros() {
    theRunMacroMap.RemoveAll();
}
