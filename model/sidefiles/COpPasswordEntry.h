#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CObject.h"

// One operator who may log on: the operator's name and password.
//
// Block: DWORD version, operator name, password. Version 1 holds the
// password in clear text, as older editors wrote it; version 2 holds a salted
// PBKDF2-HMAC-SHA256 hash in the same string field (platform/PasswordHash.h).
// Any version is read the same way: the stored text tells which form it is.
// A store always writes version 2, hashing a clear password first, so a file
// once saved holds no clear password. The stored form is never shown or
// logged; callers check a typed password with CheckPassword.
class COpPasswordEntry : public CObject {
    DECLARE_SERIAL_CLASS(COpPasswordEntry)
public:
    static constexpr uint32_t kClearVersion = 1;
    static constexpr uint32_t kHashedVersion = 2;

    COpPasswordEntry() = default;
    COpPasswordEntry(std::string operatorName, std::string_view plainPassword);

    void Serialize(CArchive& ar) override;

    // Copies the name and the stored password (clear or hashed) as they are.
    COpPasswordEntry& CopyFrom(const COpPasswordEntry& other);

    // Replaces the password by the hash of a new one.
    void SetPassword(std::string_view plainPassword);
    // True when the typed text is the operator's password.
    bool CheckPassword(std::string_view typed) const;
    // True when the password is held as a hash (not as legacy clear text).
    bool IsHashed() const;
    // Turns a legacy clear password into its hash; nothing when hashed.
    void HashClearPassword();

    std::string m_strOperatorName;

private:
    // The stored form: a hash, or a legacy clear text read from an old file.
    std::string m_strPassword;
};
