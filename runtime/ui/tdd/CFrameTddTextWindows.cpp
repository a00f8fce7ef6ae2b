#include "runtime/ui/tdd/CFrameTddTextWindows.h"

#include <string>

#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "runtime/ui/tdd/CTddMessageDlg.h"

namespace {

// The TDD message dialog as one of the main frame's TDD text windows; it
// owns the dialog, a top-level window of its own.
class CTddMessageWindow final : public CTddTextWindow {
public:
    explicit CTddMessageWindow(CNotificationHost& mainFrame)
        : m_dialog(std::make_unique<CTddMessageDlg>(mainFrame)) {
        m_dialog->Create();
    }

    void ShowAt(int x, int y) override {
        m_dialog->move(x, y);
        m_dialog->show();
    }
    void Hide() override { m_dialog->hide(); }
    std::string GetText() override {
        m_dialog->UpdateData(true);
        return m_dialog->GetMessageText();
    }
    void ClearText() override { m_dialog->SetMessageText({}); }
    void Focus() override { m_dialog->FocusMessage(); }

private:
    std::unique_ptr<CTddMessageDlg> m_dialog;
};

// The on-screen keyboard in TDD mode as the other TDD text window. Its
// text is what its keys typed, or what Send and Close read from its edit.
class CTddKeyboardWindow final : public CTddTextWindow {
public:
    CTddKeyboardWindow(CNotificationHost& mainFrame, std::string_view caption)
        : m_dialog(std::make_unique<CTouchKeyboardDlg>(mainFrame)) {
        m_dialog->SetPrompt(caption);
        m_dialog->Create();
    }

    void ShowAt(int x, int y) override {
        m_dialog->move(x, y);
        m_dialog->show();
    }
    void Hide() override { m_dialog->hide(); }
    std::string GetText() override { return m_dialog->GetText(); }
    void ClearText() override { m_dialog->SetText({}); }
    void Focus() override { m_dialog->activateWindow(); }

private:
    std::unique_ptr<CTouchKeyboardDlg> m_dialog;
};

}  // namespace

std::unique_ptr<CTddTextWindow> CFrameTddTextWindows::CreateTouchKeyboard(std::string_view caption) {
    return std::make_unique<CTddKeyboardWindow>(m_mainFrame, caption);
}

std::unique_ptr<CTddTextWindow> CFrameTddTextWindows::CreateTddMessageDlg() {
    return std::make_unique<CTddMessageWindow>(m_mainFrame);
}
