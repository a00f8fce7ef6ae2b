#pragma once

#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CEncoderTimer.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CWindowTimer;

// The Window Timer key: a press starts a count-down of the key's interval,
// shown in the key once a second; at its end the timer's screen is shown
// and, when that is a pop-up, a sound plays at once and every 5 s until a
// Window Done key on that screen stops it. Pressing another timer for the
// same screen stops this one. The main frame's 100 ms step ticks it
// (TickWindowTimers).
class CWindowTimerHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CWindowTimerHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::WindowTimer;
    static constexpr int kEventWindowDone = 66;
    static constexpr int kEventOtherTimer = 68;
    static constexpr int kSoundValue = 2;
    static constexpr int32_t kSoundRepeatTenths = 50;

    CWindowTimerHndlr();
    ~CWindowTimerHndlr() override;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Function type 67: 66 a Window Done key hid a screen (source: its
    // name), 68 another timer started (source: its handler).
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // One tenth of a second.
    void Tick();
    bool IsCounting() const { return m_timer.IsArmed() && !m_bSounding; }
    bool IsSounding() const { return m_bSounding && m_timer.IsArmed(); }
    uint32_t GetRemaining() const { return m_nRemaining; }
    const std::string& ScreenName() const;

    // "\r\n" then h:mm:ss from an hour, m:ss from a minute, else seconds.
    static std::string CountdownText(uint32_t seconds);

private:
    const CWindowTimer* Data() const;
    void Stop();
    void OnSecond();
    void Sound();
    void ShowCountdown(const std::string& text);

    CEncoderTimer m_timer;
    uint32_t m_nRemaining = 0;
    bool m_bSounding = false;
};

// Ticks every Window Timer key (the main frame's 100 ms step).
void TickWindowTimers();
