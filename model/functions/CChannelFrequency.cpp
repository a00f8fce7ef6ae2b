#include "model/functions/CChannelFrequency.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChannelFrequency> kChannelFrequencyFields[] = {
    OwnField(&CChannelFrequency::m_wFrequency),
    OwnField(&CChannelFrequency::m_nAutoHide, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelFrequency, 16, 0x10A2, kChannelFrequencyFields, VersionThreshold(2))
