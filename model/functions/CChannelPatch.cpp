#include "model/functions/CChannelPatch.h"

namespace {

using T = CChannelPatch;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChannelPatch, 18, 0x1032, kFields, UncheckedVersion(1))

void CChannelPatch::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wPatchGroup);
    SerializeBase(ar);
}
