#include "model/functions/CEFJEmergencyQueue.h"

namespace {

using T = CEFJEmergencyQueue;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(RecordField<&T::m_columns>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJEmergencyQueue, 92, 0x0001, kFields, UncheckedVersion(1))
