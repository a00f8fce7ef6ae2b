#include "runtime/ui/CAppScreenKeyHost.h"

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CScreenWindows.h"

CAppScreenKeyHost::CAppScreenKeyHost(CKelvoNTApp& app, CKeyFamilyHost* next)
    : CChainedKeyFamilyHost(next), m_app(app) {}

void CAppScreenKeyHost::HidePopupScreen(CRtFunction* key) {
    const CScreenWindows* windows = m_app.GetScreenWindows();
    if (key == nullptr || windows == nullptr) {
        return;
    }
    for (CScreenDocument* doc : windows->GetDocuments()) {
        if (doc->HoldsKey(*key)) {
            m_app.HidePopupScreen(*doc);
            return;
        }
    }
}
