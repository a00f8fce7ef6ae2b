#include "model/functions/CE911CallQueueDisplay.h"

namespace {

using T = CE911CallQueueDisplay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_nQueueType),
    OwnField(&T::m_nDaysOld),
    OwnField(ObjectListField<&T::m_columns, NullEntries::refused, ListLoad::append>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911CallQueueDisplay, 129, 0x4000, kFields, UncheckedVersion(1))
