#include "model/functions/CPhoneSpeedDial.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPhoneSpeedDial, CData, 0)

CPhoneSpeedDial::CPhoneSpeedDial(const CPhoneSpeedDial* source) : CData(107, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CPhoneSpeedDial::Clone() const {
    return std::make_unique<CPhoneSpeedDial>(this);
}

CPhoneSpeedDial& CPhoneSpeedDial::CopyFrom(const CPhoneSpeedDial& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_strNumber = other.m_strNumber;
    m_bPickupLine = other.m_bPickupLine;
    m_strLineGroup = other.m_strLineGroup;
    m_bFlashLine = other.m_bFlashLine;
    return *this;
}

void CPhoneSpeedDial::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(3) << m_strNumber << m_bPickupLine << m_strLineGroup << m_bFlashLine;
    } else {
        int32_t version = 0;
        ar >> version >> m_strNumber;
        if (version >= 2) {
            ar >> m_bPickupLine >> m_strLineGroup >> m_bFlashLine;
        } else {
            const CPhoneSpeedDial defaults;
            m_bPickupLine = defaults.m_bPickupLine;
            m_strLineGroup = defaults.m_strLineGroup;
            m_bFlashLine = defaults.m_bFlashLine;
        }
        if (version == 2) {
            uint32_t dropped = 0;
            ar >> dropped;
        }
    }
    SerializeBase(ar);
}
