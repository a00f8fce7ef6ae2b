#pragma once

#include <string>

#include "runtime/keys/e911/CE911KeyHost.h"

class CKelvoNTApp;

// The E911 keys' side of the position program, installed for its
// lifetime: the name of the screen group the application has open, the
// message entry dialog, the ALI request keypad and the call notes window.
class CAppE911KeyHost : public CE911KeyHost {
public:
    explicit CAppE911KeyHost(CKelvoNTApp& app);
    ~CAppE911KeyHost() override;
    CAppE911KeyHost(const CAppE911KeyHost&) = delete;
    CAppE911KeyHost& operator=(const CAppE911KeyHost&) = delete;

    std::string GetCurrentGroupName() override;
    int RunMessageEntry(std::string& message) override;
    int RunAliRequest(std::string& number) override;
    std::unique_ptr<CCallNotesWindow> CreateCallNotesDialog(CCallNotesEntryHndlr& owner) override;

private:
    CKelvoNTApp& m_app;
};
