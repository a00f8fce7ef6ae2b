#pragma once

#include <string>

#include "runtime/keys/e911/CE911KeyParts.h"

class CKelvoNTApp;

// The E911 keys' side of the position program, installed for its
// lifetime: the name of the screen group the application has open. The
// program has no message entry, ALI request or call notes dialog window
// yet, so those answer as the defaults do.
class CAppE911KeyParts : public CE911KeyParts {
public:
    explicit CAppE911KeyParts(CKelvoNTApp& app);
    ~CAppE911KeyParts() override;
    CAppE911KeyParts(const CAppE911KeyParts&) = delete;
    CAppE911KeyParts& operator=(const CAppE911KeyParts&) = delete;

    std::string GetCurrentGroupName() override;

private:
    CKelvoNTApp& m_app;
};
