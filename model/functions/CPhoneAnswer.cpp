#include "model/functions/CPhoneAnswer.h"

namespace {

using T = CPhoneAnswer;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strLineGroup),
    OwnField(&T::m_strScreenName, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CPhoneAnswer, 125, 0x4000, kFields, VersionThreshold(2))

void CPhoneAnswer::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyFields<CPhoneAnswer>(*this, CPhoneAnswer(), OwnFields());
    }
    Exchange(ar, m_strLineGroup);
    if (version >= 2) {
        Exchange(ar, m_strScreenName);
    }
    SerializeBase(ar);
}
