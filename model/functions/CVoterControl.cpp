#include "model/functions/CVoterControl.h"

namespace {

using T = CVoterControl;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wVoterType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CVoterControl, 63, 0x4000, kFields, UncheckedVersion(1))

void CVoterControl::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wVoterType);
    SerializeBase(ar);
}
