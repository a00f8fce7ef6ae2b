#include "model/functions/CEncoderPicklist.h"

namespace {

using T = CEncoderPicklist;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strGroupName),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEncoderPicklist, 27, 0x4000, kFields, UncheckedVersion(1))

void CEncoderPicklist::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strGroupName);
    SerializeBase(ar);
}
