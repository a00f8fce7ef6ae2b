#pragma once

#include "runtime/keys/core/CChainedKeyFamilyHost.h"

class CKelvoNTApp;

// The application's answer to the key families: a key that hides its own
// pop-up screen (a Frequency or Burst key with Auto Hide) has the screen
// that holds it hidden. Everything else goes on to the parts these are
// chained to. Main thread only.
class CAppScreenKeyHost : public CChainedKeyFamilyHost {
public:
    // The application is not owned and must outlive these parts.
    explicit CAppScreenKeyHost(CKelvoNTApp& app, CKeyFamilyHost* next = nullptr);

    // Nothing for a key without a screen, or one on a full screen.
    void HidePopupScreen(CRtFunction* key) override;

private:
    CKelvoNTApp& m_app;
};
