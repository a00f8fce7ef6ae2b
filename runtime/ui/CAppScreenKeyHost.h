#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys/core/CChainedKeyFamilyHost.h"

class CBackgroundDiagnostics;
class CKelvoNTApp;
class CScreenDocument;
class CNotificationHost;

// The application's answer to the keys about its screens: a key that hides
// its own pop-up screen (a Frequency or Burst key with Auto Hide, a Window
// Timer) has the screen that holds it hidden, and the screen and window
// keys show screens by name and post their commands to the main frame. Every other
// key family question goes on to the parts these are chained to. Main
// thread only.
class CAppScreenKeyHost : public CChainedKeyFamilyHost {
public:
    // The application and the command sink are not owned and must outlive
    // these parts.
    CAppScreenKeyHost(CKelvoNTApp& app, CNotificationHost& commands, CKeyFamilyHost* next = nullptr);

    // Nothing for a key without a screen, or one on a full screen.
    void HidePopupScreen(CRtFunction* key) override;
    void ShowScreen(const std::string& name) override;
    bool IsPopupScreen(std::string_view name) override;
    void PostCommand(unsigned id, long value) override;
    std::string ScreenNameOf(const CRtFunction* key) override;
    void ShowPreviousScreen() override;
    bool HideScreen(const std::string& name) override;
    void RedrawPopupScreens() override;
    std::vector<CRtFunction*> ScreenKeys(const std::string& name) override;
    bool SetCurrentGroup(const std::string& name) override;
    CBackgroundDiagnostics* BackgroundDiagnostics() override { return m_diagnostics; }

    // The background diagnostics the statistics keys reach (not owned;
    // null: none).
    void SetBackgroundDiagnostics(CBackgroundDiagnostics* diagnostics) { m_diagnostics = diagnostics; }

private:
    CScreenDocument* FindDocument(const std::string& name) const;

    CKelvoNTApp& m_app;
    CNotificationHost& m_commands;
    CBackgroundDiagnostics* m_diagnostics = nullptr;
};
