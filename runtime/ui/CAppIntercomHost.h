#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/keys/audio/CIntercomHost.h"

class CKelvoNTApp;

// The intercom keys' side of the position program: the Position Intercom
// dialog of the position volume store, and the application's screens that
// a Position Last Call key brings up.
class CAppIntercomHost : public CIntercomHost {
public:
    explicit CAppIntercomHost(CKelvoNTApp& app);
    ~CAppIntercomHost() override;
    CAppIntercomHost(const CAppIntercomHost&) = delete;
    CAppIntercomHost& operator=(const CAppIntercomHost&) = delete;

    std::unique_ptr<CIntercomDialogWindow> CreateIntercomDialog(CPosVolStore& owner) override;
    void ShowScreen(const std::string& name) override;
    bool IsScreenOnTop(std::string_view name) const override;

private:
    CKelvoNTApp& m_app;
};
