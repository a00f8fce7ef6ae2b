#include "model/functions/CChannelFrequency.h"

namespace {

using T = CChannelFrequency;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wFrequency),
    OwnField(&T::m_nAutoHide, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelFrequency, 16, 0x10A2, kFields, VersionThreshold(2))
