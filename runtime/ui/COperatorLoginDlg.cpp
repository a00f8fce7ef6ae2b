/*
 * Asks for a login name and password, typed into the edits or entered through the touch keyboard,
 * and closes only when accept finds them valid. A successful login leaves its result in
 * m_loginName and m_operatorName. Meanwhile an idle timer covers the dialog with the logged-off
 * screen and starts over when that screen closes. In demo mode any entry is accepted and the idle
 * timer is not started.
 */
#include "runtime/ui/COperatorLoginDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/sidefiles/COpPasswordList.h"
#include "platform/CMessageBox.h"
#include "runtime/ui/CLoggedOffScreen.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"

namespace {

constexpr const char* kOperatorLoginTitle = "Operator Login";
constexpr const char* kDemoName = "DEMO";
constexpr int kMinuteMs = 60000;
constexpr int kDefaultIdleMs = 900000;

// Limits the text to kNameMax bytes. The edits' maximum length counts UTF-16 units, so a name with
// accented letters can fit the edit and still be longer than that as UTF-8.
std::string Cut(std::string text) {
    if (text.size() > COperatorLogin::kNameMax) {
        text.resize(COperatorLogin::kNameMax);
    }
    return text;
}

// Overwrites a text before it goes, so a password does not linger.
void Wipe(std::string& text) {
    // The fill has to come first: clear alone resets the length and need not touch the characters.
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

int COperatorLoginDlg::IdleIntervalMs(bool hasSettings, int32_t dimmerDelayMinutes) {
    if (!hasSettings || dimmerDelayMinutes <= 0) {
        return kDefaultIdleMs;
    }
    // The delay is kept as stored, also one saved while the dimmer was off
    // that the editor would not take with it on: the milliseconds are
    // counted wide and bounded by the longest interval the timer takes.
    const int64_t ms = int64_t{dimmerDelayMinutes} * kMinuteMs;
    // 35791 minutes give 2147460000 ms and still fit an int; 35792 would give 2147520000 and are
    // held at 2147483647.
    return static_cast<int>(std::min<int64_t>(ms, std::numeric_limits<int>::max()));
}

COperatorLoginDlg::COperatorLoginDlg(COperatorLogin login, bool demoMode, int idleMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_login(std::move(login)),
      m_demo(demoMode),
      m_idleMs(idleMs) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromLatin1(kOperatorLoginTitle));
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto addRow = [&](int row, const char* label, int editId, int buttonId) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(editId));
        edit->setMaxLength(static_cast<int>(COperatorLogin::kNameMax));
        grid->addWidget(edit, row, 1);
        auto* button = new QPushButton(QStringLiteral("Keyboard"), this);
        button->setObjectName(QString::number(buttonId));
        // Otherwise a focused Keyboard button would become the dialog's default and take the Enter
        // key from OK.
        button->setAutoDefault(false);
        grid->addWidget(button, row, 2);
        return std::pair{edit, button};
    };
    auto [name, nameKeyboard] = addRow(0, "Login Name", IDC_LOGIN_NAME, IDC_NAME_KEYBOARD);
    auto [password, passwordKeyboard] = addRow(1, "Password", IDC_PASSWORD, IDC_PASSWORD_KEYBOARD);
    m_nameEdit = name;
    m_passwordEdit = password;
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    connect(nameKeyboard, &QPushButton::clicked, this,
            [this] { RunKeyboard(*m_nameEdit, "Enter Login Name", false); });
    connect(passwordKeyboard, &QPushButton::clicked, this,
            [this] { RunKeyboard(*m_passwordEdit, "Enter Password", true); });
    m_demoLabel = new QLabel(QStringLiteral("Demo Mode: Any password works"), this);
    m_demoLabel->setObjectName(QString::number(IDC_DEMO_LABEL));
    grid->addWidget(m_demoLabel, 2, 0, 1, 3);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    grid->addWidget(ok, 3, 1);
    connect(ok, &QPushButton::clicked, this, &COperatorLoginDlg::accept);

    m_keyboard = [this](const std::string& prompt, bool isPassword) -> std::optional<std::string> {
        // Positions have no keyboard: the operator types on the screen's.
        std::string text;
        if (CTouchKeyboardDlg::Run(this, prompt, text, isPassword) != IDOK) {
            return std::nullopt;
        }
        return text;
    };

    m_idleTimer.setInterval(m_idleMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &COperatorLoginDlg::OnIdleTimer);
    if (m_demo) {
        m_demoLabel->show();
    } else {
        m_demoLabel->hide();
        m_idleTimer.start();
    }
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

COperatorLoginDlg::~COperatorLoginDlg() = default;

// Replaces whatever the edit held. Cancelling the keyboard, or having no m_keyboard function,
// leaves the edit empty and does not bring back the earlier text.
void COperatorLoginDlg::RunKeyboard(QLineEdit& edit, const char* prompt, bool password) {
    std::optional<std::string> text = m_keyboard ? m_keyboard(prompt, password) : std::nullopt;
    edit.setText(text ? QString::fromStdString(Cut(*text)) : QString());
    if (text) {
        Wipe(*text);
    }
}

// Hides QDialog::accept, so OK closes the dialog only on the paths that call the base version. A
// refused login shows the message, empties both edits and stays open for another try.
void COperatorLoginDlg::accept() {
    if (m_demo) {
        m_loginName = kDemoName;
        m_operatorName = kDemoName;
        m_passwordEdit->clear();
        QDialog::accept();
        return;
    }
    const std::string loginName = Cut(m_nameEdit->text().toStdString());
    std::string password = Cut(m_passwordEdit->text().toStdString());
    m_passwordEdit->clear();
    // Read again at every try, so a changed table counts at once.
    COpPasswordList table;
    table.Load();
    const bool accepted = m_login.CheckLogin(table, loginName, password);
    // Wiped before the result is looked at, so that it happens for accepted and refused logins
    // alike.
    Wipe(password);
    if (accepted) {
        m_loginName = loginName;
        m_operatorName = Cut(m_login.GetOperatorName(table, loginName));
        // Stopped before closing, so the logged-off screen cannot come up from a dialog that is
        // finished but not yet destroyed.
        m_idleTimer.stop();
        QDialog::accept();
        return;
    }
    CMessageBox::Show(kRefusedText, kOperatorLoginTitle);
    m_nameEdit->clear();
    m_passwordEdit->clear();
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

// exec runs its own event loop, in which the repeating timer could fire again; stopping it and the
// flag both prevent a second screen on top of the first. The inner block destroys the screen
// before the timer restarts with the full interval.
void COperatorLoginDlg::OnIdleTimer() {
    if (m_loggedOffShowing) {
        return;
    }
    m_loggedOffShowing = true;
    m_idleTimer.stop();
    {
        CLoggedOffScreen screen(this);
        screen.exec();
    }
    m_loggedOffShowing = false;
    m_idleTimer.start(m_idleMs);
}
