#include "model/functions/CEncoderFormat.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderFormat, 25, 0x4000)

void CEncoderFormat::CopyOwnFields(const CEncoderFormat& other) {
    m_pFormat = other.m_pFormat ? other.m_pFormat->Clone() : nullptr;
    m_strFormatName = other.m_strFormatName;
}

void CEncoderFormat::Serialize(CArchive& ar) {
    const uint32_t version = ExchangeVersion(ar, 2);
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
