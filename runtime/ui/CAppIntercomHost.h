#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/keys/audio/CIntercomHost.h"

class CKelvoNTApp;

// The intercom keys' side of the position program: the screens a Position
// Last Call key brings up are the application's. The program has no
// Position Intercom dialog window yet, so the store gets none.
class CAppIntercomHost : public CIntercomHost {
public:
    explicit CAppIntercomHost(CKelvoNTApp& app);
    ~CAppIntercomHost() override;
    CAppIntercomHost(const CAppIntercomHost&) = delete;
    CAppIntercomHost& operator=(const CAppIntercomHost&) = delete;

    void ShowScreen(const std::string& name) override;
    bool IsScreenOnTop(std::string_view name) const override;

private:
    CKelvoNTApp& m_app;
};
