#include "model/functions/CEFJCallQueue.h"

namespace {

using T = CEFJCallQueue;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(RecordField<&T::m_columns>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJCallQueue, 88, 0x0001, kFields, UncheckedVersion(1))
