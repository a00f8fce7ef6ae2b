#include "model/functions/CEncoderFormat.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderFormat, CData, 0)

CEncoderFormat::CEncoderFormat(const CEncoderFormat* source) : CData(25, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CEncoderFormat::Clone() const {
    return std::make_unique<CEncoderFormat>(this);
}

CEncoderFormat& CEncoderFormat::CopyFrom(const CEncoderFormat& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_pFormat = other.m_pFormat ? other.m_pFormat->Clone() : nullptr;
    m_strFormatName = other.m_strFormatName;
    return *this;
}

void CEncoderFormat::Serialize(CArchive& ar) {
    const uint32_t version = SerializeVersion(ar, 2);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pFormat.get());
        ar << m_strFormatName;
    } else {
        m_pFormat.reset();
        m_pFormat = ar.ReadObject<CEncoderFormatBase>();
        if (version == 2) {
            ar >> m_strFormatName;
        }
    }
    SerializeBase(ar);
}

bool CEncoderFormat::Matches(const CEncoderFormat& other) const {
    return m_pFormat != nullptr && other.m_pFormat != nullptr && m_strFormatName == other.m_strFormatName &&
           m_pFormat->IsEqual(*other.m_pFormat);
}
