#include "model/functions/CAudioDistribution.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAudioDistribution> kAudioDistributionFields[] = {
    OwnField(&CAudioDistribution::m_wDistributionType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAudioDistribution, 68, 0x4000, kAudioDistributionFields, UncheckedVersion(1))
