/*
 * Archives, copies and compares a screen's header. Storing writes the version 2 layout; loading
 * accepts versions 1 and 2. A new field has to be added to Serialize, CopyFrom and operator==
 * alike, as each lists the fields by hand.
 */
#include "model/screens/CDocInfo.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CDocInfo, CObject, 0)

void CDocInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(2) << m_strName << m_crBackground << static_cast<uint16_t>(m_nX)
           << static_cast<uint16_t>(m_nY) << static_cast<uint8_t>(m_bFullScreen)
           << static_cast<uint8_t>(m_bStationaryPopup);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    // With an unknown version the fields keep their values, and the archive stays just behind the
    // version word.
    if (version != 1 && version != 2) {
        return;
    }
    // The archive holds these narrower than the members, so they are read at their stored width
    // and then widened; coordinates come back as 0 to 65535.
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t fullScreen = 0;
    // Stays 0 for version 1, which overwrites whatever the member held before.
    uint8_t stationary = 0;
    ar >> m_strName >> m_crBackground >> x >> y >> fullScreen;
    if (version == 2) {
        ar >> stationary;
    }
    m_nX = x;
    m_nY = y;
    m_bFullScreen = fullScreen;
    m_bStationaryPopup = stationary;
}

CDocInfo& CDocInfo::CopyFrom(const CDocInfo& other) {
    if (&other != this) {
        m_strName = other.m_strName;
        m_crBackground = other.m_crBackground;
        m_nX = other.m_nX;
        m_nY = other.m_nY;
        m_bFullScreen = other.m_bFullScreen;
        m_bStationaryPopup = other.m_bStationaryPopup;
    }
    return *this;
}

bool CDocInfo::operator==(const CDocInfo& other) const {
    return m_strName == other.m_strName && m_crBackground == other.m_crBackground && m_nX == other.m_nX &&
           m_nY == other.m_nY && m_bFullScreen == other.m_bFullScreen &&
           m_bStationaryPopup == other.m_bStationaryPopup;
}
