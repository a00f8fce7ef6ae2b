#include "model/functions/CEFJGroupCell.h"

namespace {

using T = CEFJGroupCell;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bAssignable),
    OwnField(&T::m_wAssignableGroup),
    OwnField(&T::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEFJGroupCell, 94, 0x0001, kFields, UncheckedVersion(1))

void CEFJGroupCell::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bAssignable);
    Exchange(ar, m_wAssignableGroup);
    Exchange(ar, m_wGroupId);
    SerializeBase(ar);
}
