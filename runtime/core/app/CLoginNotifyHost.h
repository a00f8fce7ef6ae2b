#pragma once

// What the notification dispatcher calls of the operator login. The login
// registers itself with the dispatcher (CNotificationDispatcher::Register);
// until then each call does nothing. All calls come on the main thread.
class CLoginNotifyHost {
public:
    virtual ~CLoginNotifyHost() = default;

    // 32894 / 32895: operator login / log-out.
    virtual void OnLogin() {}
    virtual void OnLogOut() {}
};
