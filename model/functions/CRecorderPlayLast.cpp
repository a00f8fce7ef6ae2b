#include "model/functions/CRecorderPlayLast.h"

namespace {

using T = CRecorderPlayLast;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wRecorderType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CRecorderPlayLast, 81, 0x4000, kFields, UncheckedVersion(1))

void CRecorderPlayLast::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wRecorderType);
    SerializeBase(ar);
}
