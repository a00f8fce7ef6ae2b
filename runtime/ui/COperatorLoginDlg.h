#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>
#include <QTimer>

#include "runtime/core/app/COperatorLogin.h"

class QLabel;
class QLineEdit;

// The "Operator Login" dialog: the operator gives a login name and a
// password, checked against the password table and the service login; the
// dialog ends only with an accepted login (or at once in Demo Mode, as
// "DEMO"). While nobody logs in, the logged-off screen covers the position
// after each idle interval. The password is never kept beyond the check.
// Children are named by their ids: 1114 login name, 1115 password, 1116 and
// 1117 the keyboard buttons, 1118 the Demo Mode label, 1 OK.
class COperatorLoginDlg : public QDialog {
public:
    enum {
        IDD = 166,
        IDC_LOGIN_NAME = 1114,
        IDC_PASSWORD = 1115,
        IDC_NAME_KEYBOARD = 1116,
        IDC_PASSWORD_KEYBOARD = 1117,
        IDC_DEMO_LABEL = 1118,
    };
    static constexpr int kIdleTimerId = 9;
    static constexpr const char* kRefusedText = "Incorrect login name or password";

    // Asks for a text on the on-screen keyboard: the prompt, whether it is a
    // password; the text, or nothing when the operator cancelled.
    using FKeyboard = std::function<std::optional<std::string>(const std::string& prompt, bool password)>;

    // `idleMs`: the interval after which the logged-off screen shows.
    COperatorLoginDlg(COperatorLogin login, bool demoMode, int idleMs, QWidget* parent = nullptr);
    ~COperatorLoginDlg() override;

    // The keyboard the two buttons run (by default a text-entry dialog).
    void SetKeyboard(FKeyboard keyboard) { m_keyboard = std::move(keyboard); }

    // After an accepted login: the login name and the display name.
    std::string LoginName() const { return m_loginName; }
    std::string OperatorName() const { return m_operatorName; }

    bool IsIdleTimerRunning() const { return m_idleTimer.isActive(); }
    bool IsLoggedOffScreenShowing() const { return m_loggedOffShowing; }
    int IdleInterval() const { return m_idleMs; }
    // The idle timer ran out (its timer calls it; tests too).
    void OnIdleTimer();

    // The idle interval of the position in milliseconds: its dimmer delay
    // in minutes (the dimmer on or off), at most the longest interval the
    // timer takes; 15 minutes without settings or for a delay below 1.
    static int IdleIntervalMs(bool hasSettings, int32_t dimmerDelayMinutes);

    void accept() override;
    // Escape does nothing: only a login ends the dialog.
    void reject() override {}

private:
    void RunKeyboard(QLineEdit& edit, const char* prompt, bool password);

    COperatorLogin m_login;
    bool m_demo;
    int m_idleMs;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLabel* m_demoLabel = nullptr;
    QTimer m_idleTimer;
    bool m_loggedOffShowing = false;
    FKeyboard m_keyboard;
    std::string m_loginName;
    std::string m_operatorName;
};
