#include "model/functions/CPhoneAnswer.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPhoneAnswer> kPhoneAnswerFields[] = {
    OwnField(&CPhoneAnswer::m_strLineGroup),
    OwnField(&CPhoneAnswer::m_strScreenName, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneAnswer, 125, 0x4000, kPhoneAnswerFields, VersionThreshold(2))
