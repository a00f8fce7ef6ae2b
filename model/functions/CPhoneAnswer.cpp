#include "model/functions/CPhoneAnswer.h"

namespace {

using T = CPhoneAnswer;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strLineGroup),
    OwnField(&T::m_strScreenName, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneAnswer, 125, 0x4000, kFields, VersionThreshold(2))
