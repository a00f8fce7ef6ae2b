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

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CE911CallRingBack, 131, 0x4000, kFields, VersionThreshold(2))

void CE911CallRingBack::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyFields<CE911CallRingBack>(*this, CE911CallRingBack(), OwnFields());
    }
    Exchange(ar, m_nGroup);
    Exchange(ar, m_nRingBackType);
    Exchange(ar, m_strLineGroup);
    if (version >= 2) {
        Exchange(ar, m_strPrefix);
    }
    SerializeBase(ar);
}
