#include "model/functions/CEFJUIDInterrogate.h"

namespace {

using T = CEFJUIDInterrogate;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bAssignable),
    OwnField(&T::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEFJUIDInterrogate, 97, 0x0001, kFields, UncheckedVersion(1))

void CEFJUIDInterrogate::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bAssignable);
    Exchange(ar, m_wUID);
    SerializeBase(ar);
}
