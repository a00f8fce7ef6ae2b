#include "model/functions/CVoterCell.h"

namespace {

using T = CVoterCell;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wIoPort),
    OwnField(&T::m_wVoterType),
    OwnField(&T::m_strInterlockCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CVoterCell, 62, 0x000A, kFields, UncheckedVersion(1))

void CVoterCell::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wIoPort);
    Exchange(ar, m_wVoterType);
    Exchange(ar, m_strInterlockCode);
    SerializeBase(ar);
}
