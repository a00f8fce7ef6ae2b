#include "model/functions/CMacroTimeDelay.h"

namespace {

using T = CMacroTimeDelay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_fDelay),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CMacroTimeDelay, 36, 0x4000, kFields, UncheckedVersion(1))

void CMacroTimeDelay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_fDelay);
    SerializeBase(ar);
}
