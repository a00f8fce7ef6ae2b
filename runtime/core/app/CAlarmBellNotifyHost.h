#pragma once

#include <cstdint>

// What the notification dispatcher calls of the alarm bell. The bell is
// registered with the dispatcher (CNotificationDispatcher::Register) by
// whoever makes it; until then each call does nothing. All calls come on
// the main thread.
class CAlarmBellNotifyHost {
public:
    virtual ~CAlarmBellNotifyHost() = default;

    // 32772: the caption bar's alarm bell button.
    virtual void OnAlarmButton() {}
    // 32838 "Error Alarm Enabled", 32839 "Backup Caution Alarm Enabled",
    // 32840 "No Error Alarm Enabled" (id tells which).
    virtual void OnAlarmBell(uint32_t /*id*/) {}
};
