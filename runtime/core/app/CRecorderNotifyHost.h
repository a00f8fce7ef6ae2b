#pragma once

#include <cstdint>

// What the notification dispatcher calls of the alert sounds and the
// internal recorder. They register with the dispatcher
// (CNotificationDispatcher::Register); until then each call does nothing.
// The parameter is handed on as posted. All calls come on the main thread.
class CRecorderNotifyHost {
public:
    virtual ~CRecorderNotifyHost() = default;

    // 32857-32870: the internal recorder's commands.
    virtual void OnRecorderCommand(uint32_t /*id*/, intptr_t /*param*/) {}
    // 32874: play an alert sound.
    virtual void PlayAlertSound(int /*sound*/) {}
};
