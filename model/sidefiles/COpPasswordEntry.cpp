/*
 * Keeps an operator's name and password, where the password is a hash or clear text from an old
 * file. Text given to SetPassword is hashed at once; clear text that was loaded stays until
 * HashClearPassword runs, at the latest when the entry is stored.
 */
#include "model/sidefiles/COpPasswordEntry.h"

#include "platform/CArchive.h"
#include "platform/PasswordHash.h"

IMPLEMENT_SERIAL_CLASS(COpPasswordEntry, CObject, 0)

COpPasswordEntry::COpPasswordEntry(std::string operatorName, std::string_view plainPassword)
    : m_strOperatorName(std::move(operatorName)) {
    SetPassword(plainPassword);
}

void COpPasswordEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Storing changes the entry itself: afterwards the hash is in memory too.
        HashClearPassword();
        ar << kHashedVersion << m_strOperatorName << m_strPassword;
    } else {
        uint32_t version = 0;
        std::string name;
        std::string password;
        // Read into locals first, so an exception partway leaves the entry unchanged.
        ar >> version >> name >> password;
        m_strOperatorName = std::move(name);
        m_strPassword = std::move(password);
    }
}

COpPasswordEntry& COpPasswordEntry::CopyFrom(const COpPasswordEntry& other) {
    m_strOperatorName = other.m_strOperatorName;
    m_strPassword = other.m_strPassword;
    return *this;
}

void COpPasswordEntry::SetPassword(std::string_view plainPassword) {
    m_strPassword = HashPassword(plainPassword);
}

bool COpPasswordEntry::CheckPassword(std::string_view typed) const {
    // The scope operator picks the free function; without it the member would hide that one.
    return ::CheckPassword(m_strPassword, typed);
}

bool COpPasswordEntry::IsHashed() const {
    return IsPasswordHash(m_strPassword);
}

void COpPasswordEntry::HashClearPassword() {
    if (!IsHashed()) {
        m_strPassword = HashPassword(m_strPassword);
    }
}
