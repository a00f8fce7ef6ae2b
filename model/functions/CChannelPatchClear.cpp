#include "model/functions/CChannelPatchClear.h"

namespace {

using T = CChannelPatchClear;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChannelPatchClear, 19, 0x0001, kFields, UncheckedVersion(1))

void CChannelPatchClear::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wPatchGroup);
    SerializeBase(ar);
}
