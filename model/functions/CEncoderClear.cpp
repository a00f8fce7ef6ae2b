#include "model/functions/CEncoderClear.h"

namespace {

using T = CEncoderClear;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wClearType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEncoderClear, 24, 0x4000, kFields, UncheckedVersion(1))

void CEncoderClear::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wClearType);
    SerializeBase(ar);
}
