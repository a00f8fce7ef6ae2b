#include "runtime/ui/tdd/CFrameTddTextWindows.h"

#include <string>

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

}  // namespace

std::unique_ptr<CTddTextWindow> CFrameTddTextWindows::CreateTouchKeyboard(std::string_view /*caption*/) {
    return nullptr;
}

std::unique_ptr<CTddTextWindow> CFrameTddTextWindows::CreateTddMessageDlg() {
    return std::make_unique<CTddMessageWindow>(m_mainFrame);
}
