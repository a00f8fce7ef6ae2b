#include "model/functions/CE911CallRingBack.h"

namespace {

using T = CE911CallRingBack;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_nRingBackType),
    OwnField(&T::m_strLineGroup),
    OwnField(&T::m_strPrefix, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911CallRingBack, 131, 0x4000, kFields, VersionThreshold(2))
