#include "model/functions/CEFJEmergencyQueue.h"

namespace {

using T = CEFJEmergencyQueue;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(RecordField<&T::m_columns>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEFJEmergencyQueue, 92, 0x0001, kFields, UncheckedVersion(1))

void CEFJEmergencyQueue::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    m_columns.Serialize(ar);
    SerializeBase(ar);
}
