#include "model/functions/CChangeScreen.h"

#include "model/functions/FieldArchive.h"
#include "platform/PasswordHash.h"

IMPLEMENT_SERIAL_CLASS(CChangeScreen, CData, 0)

CChangeScreen::CChangeScreen(const CChangeScreen* source) : CData(12, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CChangeScreen::Clone() const {
    return std::make_unique<CChangeScreen>(this);
}

CChangeScreen& CChangeScreen::CopyFrom(const CChangeScreen& other) {
    CData::CopyFrom(other);
    m_strScreenName = other.m_strScreenName;
    m_strPassword = other.m_strPassword;
    return *this;
}

void CChangeScreen::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(SerializeVersion(ar, 2));
    SerializeField(ar, m_strScreenName);
    if (version > 1) {
        SerializeField(ar, m_strPassword);
    } else {
        m_strPassword.clear();
    }
    SerializeBase(ar);
}

void CChangeScreen::SetPassword(std::string_view plain) {
    m_strPassword = plain.empty() ? std::string() : HashPassword(plain);
}

bool CChangeScreen::AcceptsPassword(std::string_view typed) const {
    return m_strPassword.empty() || CheckPassword(m_strPassword, typed);
}
