#include "model/functions/CAudioDistribution.h"

namespace {

using T = CAudioDistribution;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wDistributionType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAudioDistribution, 68, 0x4000, kFields, UncheckedVersion(1))
