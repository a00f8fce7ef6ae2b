#include "model/functions/CRecorderInternal.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CRecorderInternal> kRecorderInternalFields[] = {
    OwnField(&CRecorderInternal::m_wRecorderType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorderInternal, 80, 0x4000, kRecorderInternalFields, UncheckedVersion(1))
