#pragma once

#include <cstdint>

#include "runtime/core/app/StartUpServices.h"
#include "runtime/core/threads/CTimedObj.h"

// What the screen saver does to the screen: the night palette of a palette
// display or the dimmer window over everything, and where the input taken
// while dimmed goes. The defaults do nothing.
class CScreenSaverHost {
public:
    virtual ~CScreenSaverHost() = default;
    // Whether the program has the user: the pointer is inside the main
    // window's client area.
    virtual bool HasUser() const { return true; }
    virtual bool UsesPalette() const { return false; }
    virtual void BuildNightPalette(int /*level*/) {}
    virtual void SelectNightPalette() {}
    virtual void SelectDayPalette() {}
    // Prepares the dimmer window; false when there is none.
    virtual bool CreateDimmer(int /*level*/) { return false; }
    virtual void ShowDimmer() {}
    virtual void HideDimmer() {}
    // A press at the screen point reaches the current screen's view.
    virtual void PressViewAt(int /*x*/, int /*y*/) {}
    // The position's "Right Mouse" is push to talk: the operator talks.
    virtual void PushToTalk() {}
};

// Dims the screen after the operator has left it idle and wakes it at any
// input. The idle time is the own position's dimmer delay in minutes,
// bounded to 1 to 60, or 15 minutes when the position has no settings of its
// own (then nothing is dimmed, as no dimming was prepared). Main thread only;
// counted down by the main frame's tick of the timed objects.
class CScreenSaver : public CStartUpScreenSaver {
public:
    // Idle time without own settings, in tenths of a second.
    static constexpr int32_t kDefaultIdleTenths = 9000;
    static constexpr int32_t kTenthsPerMinute = 600;

    explicit CScreenSaver(CScreenSaverHost& host);
    ~CScreenSaver() override;

    // Set up once after start-up: `hasSettings` false when the position
    // has no card settings of its own; with them, `enabled` 0 means no
    // screen saver at all.
    void SetUp(bool hasSettings, int enabled, int delayMinutes, int level) override;
    // Wakes the screen and stops counting.
    void Stop() override;
    // Any input: wakes the screen and counts the idle time from the start.
    void Reset();

    // Input on the dimmer: a click at a screen point (x in the high word,
    // y in the low word), a move, a right click.
    void OnDimmerClick(uint32_t point);
    void OnDimmerMove();
    void OnDimmerRightClick(bool hasOwnSettings, bool rightMouseIsPushToTalk);

    bool IsSetUp() const { return m_setUp; }
    bool IsOn() const { return m_on; }
    int32_t IdleTenths() const { return m_idleTenths; }

private:
    void Activate();

    CScreenSaverHost& m_host;
    CTimedObj m_timer;
    bool m_setUp = false;
    bool m_on = false;
    bool m_dimmer = false;
    int32_t m_idleTenths = 0;
};
