/*
 * Archives and copies the three fields of a group record. Loading reads the version only to step
 * over it, so the field order is the same for every version.
 */
#include "model/screens/CGroupData.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CGroupData, CObject, 0)

CGroupData::CGroupData(const CGroupData* source) {
    // A null source leaves the member initialisers in force; Reset sets the same values by hand,
    // so the two must agree.
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

void CGroupData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strUserName << m_nGroupWordA << m_wGroupWordB;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strUserName >> m_nGroupWordA >> m_wGroupWordB;
    }
}

CGroupData& CGroupData::CopyFrom(const CGroupData& other) {
    if (&other != this) {
        m_strUserName = other.m_strUserName;
        m_nGroupWordA = other.m_nGroupWordA;
        m_wGroupWordB = other.m_wGroupWordB;
    }
    return *this;
}

void CGroupData::Reset() {
    m_strUserName.clear();
    m_nGroupWordA = 0;
    m_wGroupWordB = 0;
}
