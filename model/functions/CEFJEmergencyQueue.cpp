#include "model/functions/CEFJEmergencyQueue.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJEmergencyQueue> kEFJEmergencyQueueFields[] = {
    OwnField(RecordField<&CEFJEmergencyQueue::m_columns>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJEmergencyQueue, 92, 0x0001, kEFJEmergencyQueueFields, UncheckedVersion(1))
