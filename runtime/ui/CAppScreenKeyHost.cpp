/*
 * Answers the keys' questions about screens. Requests by name mostly go straight to the
 * application, while those that start from a key search the open documents for the one holding it.
 * The list of documents comes from the application on each call and may be absent, which counts as
 * nothing found. Commands go to a separate sink, not to the application.
 */
#include "runtime/ui/CAppScreenKeyHost.h"

#include "model/RuntimeServices.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CScreenWindows.h"

CAppScreenKeyHost::CAppScreenKeyHost(CKelvoNTApp& app, CNotificationHost& commands, CKeyFamilyHost* next)
    : CChainedKeyFamilyHost(next), m_app(app), m_commands(commands) {}

void CAppScreenKeyHost::HidePopupScreen(CRtFunction* key) {
    const CScreenWindows* windows = m_app.GetScreenWindows();
    // Without a key or the screen windows there is nothing to search, and both are dereferenced
    // below.
    if (key == nullptr || windows == nullptr) {
        return;
    }
    for (CScreenDocument* doc : windows->GetDocuments()) {
        if (doc->HoldsKey(*key)) {
            m_app.HidePopupScreen(*doc);
            // Stops at the first document holding the key, so the list is not walked any further
            // once a screen has been hidden.
            return;
        }
    }
}

void CAppScreenKeyHost::ShowScreen(const std::string& name) {
    m_app.ShowScreen(name);
}

bool CAppScreenKeyHost::IsPopupScreen(std::string_view name) {
    return m_app.IsPopupScreen(name);
}

void CAppScreenKeyHost::PostCommand(unsigned id, long value) {
    m_commands.PostNotification(id, value);
}

std::string CAppScreenKeyHost::ScreenNameOf(const CRtFunction* key) {
    const CScreenWindows* windows = m_app.GetScreenWindows();
    if (key == nullptr || windows == nullptr) {
        return {};
    }
    for (CScreenDocument* doc : windows->GetDocuments()) {
        if (doc->HoldsKey(*key)) {
            return doc->GetName();
        }
    }
    // An empty name means that no open document holds the key.
    return {};
}

void CAppScreenKeyHost::ShowPreviousScreen() {
    m_app.ShowPreviousScreen();
}

CScreenDocument* CAppScreenKeyHost::FindDocument(const std::string& name) const {
    const CScreenWindows* windows = m_app.GetScreenWindows();
    // An empty name is never looked up; it gives null, as does the absence of screen windows.
    return windows != nullptr && !name.empty() ? windows->FindDocument(name) : nullptr;
}

bool CAppScreenKeyHost::HideScreen(const std::string& name) {
    CScreenDocument* doc = FindDocument(name);
    if (doc == nullptr) {
        return false;
    }
    // Only a document whose first view exists and is visible is hidden.
    if (const CScreenView* view = doc->GetFirstView(); view != nullptr && view->IsVisible()) {
        m_app.HidePopupScreen(*doc);
    }
    // True says that the screen was found, not that it was hidden just now: one already out of
    // sight also gives true.
    return true;
}

void CAppScreenKeyHost::RedrawPopupScreens() {
    m_app.RedrawPopupScreens();
}

std::vector<CRtFunction*> CAppScreenKeyHost::ScreenKeys(const std::string& name) {
    const CScreenDocument* doc = FindDocument(name);
    // An unknown screen gives an empty list, so callers can loop over the result without a test.
    return doc != nullptr ? doc->GetKeyFunctions() : std::vector<CRtFunction*>{};
}

bool CAppScreenKeyHost::SetCurrentGroup(const std::string& name) {
    return m_app.SetCurrentGroup(name);
}
