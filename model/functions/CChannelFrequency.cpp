#include "model/functions/CChannelFrequency.h"

namespace {

using T = CChannelFrequency;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wFrequency),
    OwnField(&T::m_nAutoHide, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChannelFrequency, 16, 0x10A2, kFields, VersionThreshold(2))

void CChannelFrequency::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    Exchange(ar, m_wFrequency);
    if (version >= 2) {
        Exchange(ar, m_nAutoHide);
    } else {
        m_nAutoHide = 0;
    }
    SerializeBase(ar);
}
