#include "model/functions/CE911CallRingBack.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911CallRingBack> kE911CallRingBackFields[] = {
    OwnField(&CE911CallRingBack::m_nGroup),
    OwnField(&CE911CallRingBack::m_nRingBackType),
    OwnField(&CE911CallRingBack::m_strLineGroup),
    OwnField(&CE911CallRingBack::m_strPrefix, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911CallRingBack, 131, 0x4000, kE911CallRingBackFields, VersionThreshold(2))
