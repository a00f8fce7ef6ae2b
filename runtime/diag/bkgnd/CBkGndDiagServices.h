#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

class CErrorLog;
class CNotificationHost;
class CPositionRuntime;
class CStatisticsStore;
class QObject;

// What the background diagnostics ask of the rest of the program and cannot
// reach in the runtime: restarting the position's start-up, the program's
// restart, the beeper and the windows of the diagnostics dialogs. The
// default answers do nothing (tests, a program without those parts).
class CBkGndDiagHost {
public:
    virtual ~CBkGndDiagHost() = default;
    // Starts the position's initialisation again (the start-up thread's
    // restart), after a local reset or a lost T1 link.
    virtual void RestartStartUp() {}
    // Message 1055 to the main window: shut down and start the program again;
    // `source` is the address that asked for it.
    virtual void RequestProgramRestart(uint16_t /*source*/) {}
    // Sounds the beeper once, shortly; it never waits for the sound.
    virtual void Beep() {}
    // Posts a message of the diagnostics dialogs (1034 to 1058) to a window.
    virtual void PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
};

// The collaborators of the background diagnostics processor. A null member
// stands for the program's own: the position runtime, the error log, the
// installed notification sink; a null statistics store prints and clears
// nothing; the clock and the sleeper default to the tick count and the
// owning thread's wait. Nothing here is owned.
struct CBkGndDiagServices {
    CPositionRuntime* runtime = nullptr;
    CErrorLog* errorLog = nullptr;
    CNotificationHost* notifications = nullptr;
    CStatisticsStore* statistics = nullptr;
    CBkGndDiagHost* host = nullptr;
    // Milliseconds of the tick count (GetTickCount32 when empty).
    std::function<uint32_t()> ticks;
    // Waits the given time (the owning thread's idle wait when empty).
    std::function<void(std::chrono::milliseconds)> sleep;
};
