/*
 * Stands in for what surrounds the position's start-up, so that tests can check which calls it
 * makes and in what order. The window fake and the services fake each write short strings to their
 * own call log, so order can be compared within one log but not between the two. Two public fields
 * steer the services' answers, and the device and worker fakes cover a card that will not open and
 * a thread that has begun to run.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/device/CCICard.h"
#include "tests/support/CCallLog.h"

// The main window's side of the start-up, recorded: "Caption", "Title:<t>",
// "Clock:<n>", "Redraw:<0|1>", "RedrawAll", "Focus", "Bottom", "Dialog138",
// "Post:<id>", "KeepAlive", and the main thread's priority as "Priority:<step>".
class CRecordingStartUpHost : public CStartUpHost, public CCallLog {
public:
    void ShowCaptionBar() override { Record("Caption"); }
    void SetCaptionTitle(const std::string& title) override { Record("Title:" + title); }
    void SetClockMode(int clockDisplay) override { Record("Clock:" + std::to_string(clockDisplay)); }
    void SetRedraw(bool on) override { Record(on ? "Redraw:1" : "Redraw:0"); }
    void RedrawAll() override { Record("RedrawAll"); }
    void FocusActiveView() override { Record("Focus"); }
    void UpdateBottomStatusBar() override { Record("Bottom"); }
    int RunCicNotRespondingDialog() override {
        Record("Dialog138");
        return IDOK;
    }
    // Only the id is logged; the second argument is dropped, so a test cannot tell two posts of
    // one id apart.
    void PostCommand(uint32_t id, intptr_t) override { Record("Post:" + std::to_string(id)); }
    // The stamp's value is left out, so whole logs can be compared exactly.
    void SetKeepAliveStamp(uint32_t) override { Record("KeepAlive"); }
    // Not an override: the test rig passes it to SetPrioritySetter, which puts priority changes in
    // the same log as the window calls.
    void SetPriority(EThreadPriority priority) {
        Record("Priority:" + std::to_string(static_cast<int>(priority)));
    }
};

// The parts later stages build, recorded in one log: "SaverStop",
// "SaverSetUp", "SerialOpen", "SerialPause", "SerialResume",
// "Recorder:<select><telephone><demo>", "RecorderDiscard", "ErrorLog",
// "EncoderHistory", "PosVolStore", "LinesShown", "PhoneInit", "AliResolve",
// "AliBroadcast", "Assignable", "Supervision", "Socket", "Network".
class CRecordingStartUpServices : public CStartUpStores,
                                  public CStartUpSerialPorts,
                                  public CStartUpRecorder,
                                  public CStartUpScreenSaver,
                                  public CStartUpNetworkLink,
                                  public CStartUpControlSocket,
                                  public CStartUpLogin,
                                  public CStartUpPhoneLines,
                                  public CStartUpKeyRefresh,
                                  public CStartUpDiagnostics,
                                  public CCallLog {
public:
    // The same object serves as all ten interfaces, each pointer converting to a different base,
    // so the calls of all parts share one ordered log.
    CStartUpServices Services() { return {this, this, this, this, this, this, this, this, this, this}; }

    void LoadErrorLog() override { Record("ErrorLog"); }
    void LoadEncoderHistory() override { Record("EncoderHistory"); }
    void RecreatePositionVolumeStore() override { Record("PosVolStore"); }
    void OpenConfigured() override { Record("SerialOpen"); }
    void PauseAll() override { Record("SerialPause"); }
    void ResumeAll() override { Record("SerialResume"); }
    bool Create(bool selectOn, bool telephoneOn, bool demo) override {
        // The bools print as 0 or 1, so select recording alone gives "Recorder:100" and the demo
        // form with both on gives "Recorder:111".
        Record("Recorder:" + std::to_string(selectOn) + std::to_string(telephoneOn) + std::to_string(demo));
        return m_recorderAudioWorks;
    }
    void Discard() override { Record("RecorderDiscard"); }
    void Stop() override { Record("SaverStop"); }
    void SetUp(bool hasSettings, int enabled, int delay, int level) override {
        // Own settings with the dimmer on, delay 3 and level 2 give "SaverSetUp:1,1,3,2"; a
        // position without settings gives "SaverSetUp:0,0,0,0".
        Record("SaverSetUp:" + std::to_string(hasSettings ? 1 : 0) + "," + std::to_string(enabled) + "," +
               std::to_string(delay) + "," + std::to_string(level));
    }
    // Reports no link even after Create, so this fake never makes the start-up see an existing
    // one.
    bool Exists() const override { return false; }
    void Create(const CStartUpNetworkLink::Settings& settings) override {
        Record("Network:" + settings.positionName);
    }
    void CreateAndStart() override { Record("Socket"); }
    std::string LoginName() const override { return m_loginName; }
    void MarkLinesShownHere() override { Record("LinesShown"); }
    void InitHandler() override { Record("PhoneInit"); }
    // Logged apart from "PhoneInit", so a test can tell a repeated screens-ready run from the
    // first.
    void ReinitHandler() override { Record("PhoneReinit"); }
    void ResolveAliControllers() override { Record("AliResolve"); }
    void BroadcastAliControllers() override { Record("AliBroadcast"); }
    void RefreshAssignableChannels() override { Record("Assignable"); }
    void ResumeSupervision() override { Record("Supervision"); }

    // Returned by the recorder's Create; set it to false before the start-up runs to see
    // "RecorderDiscard" follow the "Recorder:" entry.
    bool m_recorderAudioWorks = true;
    std::string m_loginName;
};

// A card device that never opens (no interface card, no USB module).
class CAbsentDevice : public CCICard {
public:
    // Returning 0 means the open failed; with both the card and the USB module absent, the
    // start-up asks its dialog.
    int Open() override { return 0; }
    int IsOpen() override { return 0; }
};

// A worker that notes that it was resumed and began to run.
class CNotingWorker : public CKelvoThread {
public:
    CNotingWorker(CCICard* device, std::atomic<bool>* ran) : CKelvoThread(device), m_ran(ran) {}

protected:
    int InitInstance() override {
        // Set from the worker's own start, so it stays false while the thread is still suspended;
        // it is atomic because the test polls it from another thread.
        m_ran->store(true);
        return 1;
    }

private:
    std::atomic<bool>* m_ran;
};
