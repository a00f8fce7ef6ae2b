#include "model/functions/CEFJCallQueue.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJCallQueue> kEFJCallQueueFields[] = {
    OwnField(RecordField<&CEFJCallQueue::m_columns>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJCallQueue, 88, 0x0001, kEFJCallQueueFields, UncheckedVersion(1))
