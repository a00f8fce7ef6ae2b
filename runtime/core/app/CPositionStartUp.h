#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ThreadPriority.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/core/startup/CInitStrtServices.h"

class CCICard;
class CKelvoNTApp;
class CPicInfo;

// What the position's start-up asks of the main window, the one part of it
// that only a window can do. The main frame's start-up host
// (CFrameStartUpHost) implements it; tests record it.
class CStartUpHost {
public:
    virtual ~CStartUpHost() = default;

    // Takes the menu off the window (kept for later), shows the caption bar,
    // setting it up first when that has not been done yet, and lays the
    // window out again.
    virtual void ShowCaptionBar() = 0;
    // The caption bar's group title (the caller keeps it to 31 characters).
    virtual void SetCaptionTitle(const std::string& title) = 0;
    // The caption bar's clock mode: the own position's "Clock Display".
    virtual void SetClockMode(int clockDisplay) = 0;
    // Turns redrawing of the main window off or on.
    virtual void SetRedraw(bool on) = 0;
    // Invalidates and updates the main window and the active child frame.
    virtual void RedrawAll() = 0;
    // Gives the input focus to the active view of the active child frame.
    virtual void FocusActiveView() = 0;
    // Brings the bottom status bar up to date (SCP role, Demo Mode).
    virtual void UpdateBottomStatusBar() = 0;
    // Shows the "Computer interface not responding" dialog (138) modally
    // and returns its result. Called only through the message-box seam, so
    // a scripted answer (tests, --demo) never shows it.
    virtual int RunCicNotRespondingDialog() = 0;
    // Posts a command id to the main window, handled after the current one.
    virtual void PostCommand(uint32_t id, intptr_t param) = 0;
    // The tick count of the last keep-alive step of the network link.
    virtual void SetKeepAliveStamp(uint32_t tick) = 0;
};

// The main frame's start-up and screens-ready handling, without windows.
//
// StartUp runs once, last in the application's start: it opens the current
// screen group, loads the system map into the card table and the stores,
// opens the card device (the interface card, else the USB audio module,
// else it offers Demo Mode) and starts the worker threads. OnScreensReady
// (command 1041) runs when the start-up thread reports the position ready,
// at once in Demo Mode, and after every re-initialisation: its first run
// loads the macros, opens the screens and creates the recorder; every run
// applies the volumes, refreshes the handlers and the caption and starts
// the links.
//
// The main thread runs above normal priority from the start of the worker
// threads to the end of the screens-ready handling. Main thread only.
class CPositionStartUp {
public:
    // The error code raised when no card device opens.
    static constexpr int kErrCicDeviceDriver = 130;
    // Thread message that resumes the background diagnostics' supervision.
    static constexpr uint32_t kResumeSupervision = 1040;
    // Room of the caption bar's group title.
    static constexpr size_t kCaptionTitleMax = 31;
    // The "Computer interface not responding" dialog.
    static constexpr int kCicNotRespondingDialog = CInitStrtServices::kCicNotRespondingDialog;

    CPositionStartUp(CKelvoNTApp& app, CStartUpHost& host, CStartUpServices services = {});
    ~CPositionStartUp();
    CPositionStartUp(const CPositionStartUp&) = delete;
    CPositionStartUp& operator=(const CPositionStartUp&) = delete;

    void StartUp();
    // Returns the tick count at its end.
    uint32_t OnScreensReady();

    // The first screens-ready run is done.
    bool IsScreensReadyDone() const { return m_bOnce; }

    // Replaceable for tests: how the main thread's priority is set, how the
    // USB audio module is made when the interface card does not open, and
    // where the own position's card settings come from (the card table's
    // PIC at the own address when not set).
    void SetPrioritySetter(std::function<void(EThreadPriority)> setter);
    void SetCamFactory(std::function<std::unique_ptr<CCICard>()> factory);
    void SetOwnPositionCard(std::function<const CPicInfo*()> lookup);
    // Called at the end of every screens-ready run (the program notes that
    // the position runs), so nobody has to poll IsScreensReadyDone.
    void SetScreensReadyHook(std::function<void()> hook);

private:
    // The system map into the card table, and the card table and busy
    // lists from it; a message when it cannot be read.
    void LoadSystemMap();
    // The interface card, else the USB audio module, else the operator's
    // choice; false when the program is to end.
    bool OpenCardDevice();
    void FirstScreensReady();
    void CreateRecorder(const CPicInfo* own, bool demo);
    void EveryScreensReady();
    // The caption bar's title ("<group title> - <position name>") and clock
    // mode from the own position's settings.
    void UpdateCaption();
    void StartNetworkLink();

    CKelvoNTApp& m_app;
    CStartUpHost& m_host;
    CStartUpServices m_services;
    std::function<void(EThreadPriority)> m_setPriority;
    std::function<std::unique_ptr<CCICard>()> m_makeCam;
    std::function<const CPicInfo*()> m_ownPositionCard;
    std::function<void()> m_screensReadyHook;
    bool m_bOnce = false;          // the first screens-ready run is done
    bool m_bFirstRefresh = false;  // the next run refreshes every channel's status
};
