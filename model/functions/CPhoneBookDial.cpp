#include "model/functions/CPhoneBookDial.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPhoneBookDial, CData, 0)

CPhoneBookDial::CPhoneBookDial(const CPhoneBookDial* source) : CData(78, source, 0x0040) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CPhoneBookDial::Clone() const {
    return std::make_unique<CPhoneBookDial>(this);
}

CPhoneBookDial& CPhoneBookDial::CopyFrom(const CPhoneBookDial& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nPhoneBook = other.m_nPhoneBook;
    m_strPrefix = other.m_strPrefix;
    m_nDigitDuration = other.m_nDigitDuration;
    m_nDigitGap = other.m_nDigitGap;
    m_fLevel = other.m_fLevel;
    m_bPickupLine = other.m_bPickupLine;
    m_strLineGroup = other.m_strLineGroup;
    m_bFlashLine = other.m_bFlashLine;
    return *this;
}

void CPhoneBookDial::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(4) << m_nPhoneBook << m_strPrefix << m_nDigitDuration << m_nDigitGap
           << m_fLevel << m_bPickupLine << m_strLineGroup << m_bFlashLine;
    } else {
        int32_t version = 0;
        ar >> version >> m_nPhoneBook;
        const CPhoneBookDial defaults;
        if (version >= 2) {
            ar >> m_strPrefix >> m_nDigitDuration >> m_nDigitGap >> m_fLevel;
        } else {
            m_strPrefix = defaults.m_strPrefix;
            m_nDigitDuration = defaults.m_nDigitDuration;
            m_nDigitGap = defaults.m_nDigitGap;
            m_fLevel = defaults.m_fLevel;
        }
        if (version >= 3) {
            ar >> m_bPickupLine >> m_strLineGroup >> m_bFlashLine;
        } else {
            m_bPickupLine = defaults.m_bPickupLine;
            m_strLineGroup = defaults.m_strLineGroup;
            m_bFlashLine = defaults.m_bFlashLine;
        }
        if (version == 3) {
            uint32_t dropped = 0;
            ar >> dropped;
        }
    }
    SerializeBase(ar);
}
