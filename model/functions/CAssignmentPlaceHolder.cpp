#include "model/functions/CAssignmentPlaceHolder.h"

namespace {

using T = CAssignmentPlaceHolder;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnWordField(&T::m_nAssignmentLock),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CAssignmentPlaceHolder, 3, 0x1000, kFields, UncheckedVersion(1))

void CAssignmentPlaceHolder::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsWord(ar, m_nAssignmentLock);
    SerializeBase(ar);
}
