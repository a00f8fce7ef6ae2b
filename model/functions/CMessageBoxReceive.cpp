#include "model/functions/CMessageBoxReceive.h"

namespace {

using T = CMessageBoxReceive;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wBoxId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CMessageBoxReceive, 71, 0x4000, kFields, UncheckedVersion(1))
