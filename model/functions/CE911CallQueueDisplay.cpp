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

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CE911CallQueueDisplay, 129, 0x4000, kFields, UncheckedVersion(1))

void CE911CallQueueDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nGroup);
    Exchange(ar, m_nQueueType);
    Exchange(ar, m_nDaysOld);
    if (ar.IsStoring()) {
        WriteObjectList(ar, m_columns);
    } else {
        // The display and its handler take every column as present.
        for (auto& column : ReadObjectList<CColumnDef>(ar, NullEntries::refused)) {
            m_columns.push_back(std::move(column));
        }
    }
    SerializeBase(ar);
}
