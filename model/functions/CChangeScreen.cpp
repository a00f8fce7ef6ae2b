/*
 * Archives the screen-change key and handles its password. Serialize is written out here because a
 * store must first hash a plain-text password; a load keeps the text as read, so AcceptsPassword
 * can meet either form.
 */
#include "model/functions/CChangeScreen.h"

#include "platform/PasswordHash.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChangeScreen> kChangeScreenFields[] = {
    OwnField(&CChangeScreen::m_strScreenName),
    OwnField(&CChangeScreen::m_strPassword, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChangeScreen, 12, 0x4000, kChangeScreenFields, VersionThreshold(2))

void CChangeScreen::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        HashClearPassword();
    }
    SerializeOwnFields(ar);
    SerializeBase(ar);
}

void CChangeScreen::SetPassword(std::string_view plain) {
    // Hashing an empty text would leave the field non-empty, and the key would then ask for a
    // password.
    m_strPassword = plain.empty() ? std::string() : HashPassword(plain);
}

void CChangeScreen::HashClearPassword() {
    // Without the hash test, a second store would hash the hash and the right password would no
    // longer match.
    if (!m_strPassword.empty() && !IsPasswordHash(m_strPassword)) {
        m_strPassword = HashPassword(m_strPassword);
    }
}

bool CChangeScreen::AcceptsPassword(std::string_view typed) const {
    return m_strPassword.empty() || CheckPassword(m_strPassword, typed);
}
