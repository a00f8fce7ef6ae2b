#include "model/functions/CRecorderPlayLast.h"

namespace {

using T = CRecorderPlayLast;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wRecorderType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorderPlayLast, 81, 0x4000, kFields, UncheckedVersion(1))
