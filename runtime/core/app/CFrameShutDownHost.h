#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

// What the main frame's exit, program-mode and restart sequences do that is
// not the window-free core's own: the application, the windows and the
// subsystems that later come to fill their steps. The steps of subsystems
// that do not exist yet do nothing by default.
class CFrameShutDownHost {
public:
    virtual ~CFrameShutDownHost() = default;

    // Dialog 132, "Design Mode Warning -- Read Carefully!", shown modally.
    virtual void ShowExitWarning() = 0;
    // The application's shut-down: devices closed, threads stopped in order.
    virtual void ShutDownApplication() = 0;
    // A file's path in the current group's folder.
    virtual std::filesystem::path MakeGroupPath(std::string_view fileName) = 0;
    // Starts the editor beside this program; a failure is ignored.
    virtual void StartEditor() = 0;
    // Makes the application start the program again when it exits.
    virtual void SetRestartFlag() = 0;
    // From now on the main frame drops notifications.
    virtual void SetShutDownFlag() = 0;
    // Posts the application's exit command to the main frame.
    virtual void PostAppExit() = 0;

    // Later subsystems.
    virtual bool IsTonePlaying() { return false; }
    virtual void StopTone() {}
    virtual void StopAlertSound() {}
    virtual void DeleteInternalRecorder() {}
    virtual void DeletePositionVolumeStore() {}
    // The TDD keyboard and key entry dialogs and the dimmer window.
    virtual void DestroyTddAndDimmerWindows() {}
    virtual void SaveEncoderHistory() {}
    // Writes the error history, so what was raised since the start is
    // there for the next start.
    virtual void SaveErrorLog() {}
    // The outside automation servers that were started: the search utility
    // closed by dispatch id 3, the others by 2.
    virtual void CloseOutsideUtilities() {}
    virtual void DeleteLocalControlSocket() {}

    // Waits; tests override it.
    virtual void Sleep(std::chrono::milliseconds duration);
};
