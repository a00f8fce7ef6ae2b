#include "model/functions/CE911TddKeyboard.h"

namespace {

using T = CE911TddKeyboard;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nX, 2),
    OwnField(&T::m_nY, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CE911TddKeyboard, 146, 0x4000, kFields, VersionThreshold(2))

void CE911TddKeyboard::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyFields<CE911TddKeyboard>(*this, CE911TddKeyboard(), OwnFields());
    }
    if (version >= 2) {
        Exchange(ar, m_nX);
        Exchange(ar, m_nY);
    }
    SerializeBase(ar);
}
