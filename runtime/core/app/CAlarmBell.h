#pragma once

#include <cstdint>

#include "runtime/core/app/CAlarmBellNotifyHost.h"

class CAlarmRelay;

// What the alarm bell needs of the caption bar's bell: its counts of error
// and caution alarms and its state (0 green, 1 red, 2 red crossed, 3 yellow,
// 4 yellow crossed).
class CAlarmBellIndicator {
public:
    enum { BellGreen = 0, BellRed = 1, BellRedCrossed = 2, BellYellow = 3, BellYellowCrossed = 4 };
    enum { AlarmError = 1, AlarmCaution = 3 };

    virtual ~CAlarmBellIndicator() = default;
    // Counts an alarm of the kind and shows the bell for the counts.
    virtual void RaiseAlarm(int kind) = 0;
    // Clears both counts.
    virtual void ClearAlarms() = 0;
    virtual void SetAlarmBell(int state) = 0;
    virtual int GetAlarmBellState() const = 0;
    virtual uint32_t GetErrorAlarmCount() const = 0;
};

// The background diagnostics processor's alarm tone (silenced by the alarm
// button); does nothing until the diagnostics fill it.
class CAlarmToneHost {
public:
    virtual ~CAlarmToneHost() = default;
    virtual void StopAlarmTone() {}
};

// The main frame's alarm bell: the error log's and the diagnostics' alarm
// notifications and the caption bar's alarm button. Registered with the
// notification dispatcher by whoever makes it. Main thread only.
//
//   32838 "Error Alarm Enabled": count an error alarm; relay on.
//   32839 "Backup Caution Alarm Enabled": count a caution alarm; relay off
//         when no error alarm is counted.
//   32840 "No Error Alarm Enabled": clear both counts, bell green; relay off.
//   32772 the alarm button: red <-> red crossed, yellow <-> yellow crossed;
//         red to red crossed also silences the alarm tone; red to red crossed
//         and yellow to yellow crossed send opcode 226 sub-type 0 (no payload)
//         to all positions (0x8000). Green stays green.
class CAlarmBell : public CAlarmBellNotifyHost {
public:
    static constexpr uint32_t kIdAlarmButton = 32772;
    static constexpr uint32_t kIdErrorAlarm = 32838;
    static constexpr uint32_t kIdCautionAlarm = 32839;
    static constexpr uint32_t kIdNoErrorAlarm = 32840;

    // All outlive the bell.
    CAlarmBell(CAlarmBellIndicator& indicator, CAlarmRelay& relay, CAlarmToneHost& tone);

    void OnErrorAlarm();
    void OnCautionAlarm();
    void OnNoErrorAlarm();
    void OnAlarmButton() override;
    // One of the four ids above; false for another id.
    bool OnCommand(uint32_t id);
    // The dispatcher's alarm ids go where OnCommand sends them.
    void OnAlarmBell(uint32_t id) override { OnCommand(id); }

private:
    CAlarmBellIndicator& m_indicator;
    CAlarmRelay& m_relay;
    CAlarmToneHost& m_tone;
};
