#include "model/functions/CEncoderFormat.h"

namespace {

// Only a version 2 block holds the format name.
uint32_t FormatNameLayout(uint32_t stored) {
    return stored == 2 ? 2 : 1;
}

// Archive order; the layouts that hold each field.
const CField<CEncoderFormat> kEncoderFormatFields[] = {
    OwnField(OwnedObjectField<&CEncoderFormat::m_pFormat>::kOps),
    OwnField(&CEncoderFormat::m_strFormatName, 2, 2).KeptWhenAbsent(),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderFormat, 25, 0x4000, kEncoderFormatFields,
                             CustomVersionRule(2, FormatNameLayout))

bool CEncoderFormat::Matches(const CEncoderFormat& other) const {
    return m_pFormat != nullptr && other.m_pFormat != nullptr && m_strFormatName == other.m_strFormatName &&
           m_pFormat->IsEqual(*other.m_pFormat);
}
