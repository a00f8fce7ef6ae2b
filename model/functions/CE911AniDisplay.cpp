#include "model/functions/CE911AniDisplay.h"

namespace {

using T = CE911AniDisplay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_b20Digit),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CE911AniDisplay, 133, 0x4000, kFields, UncheckedVersion(1))

void CE911AniDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nGroup);
    Exchange(ar, m_b20Digit);
    SerializeBase(ar);
}
