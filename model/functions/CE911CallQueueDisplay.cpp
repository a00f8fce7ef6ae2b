/*
 * Archives the queue display's three settings, then the columns it owns. The list is declared to
 * refuse null entries and to append on load, so loading into a filled object keeps its earlier
 * columns.
 */
#include "model/functions/CE911CallQueueDisplay.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911CallQueueDisplay> kE911CallQueueDisplayFields[] = {
    OwnField(&CE911CallQueueDisplay::m_nGroup),
    OwnField(&CE911CallQueueDisplay::m_nQueueType),
    OwnField(&CE911CallQueueDisplay::m_nDaysOld),
    OwnField(
        ObjectListField<&CE911CallQueueDisplay::m_columns, NullEntries::refused, ListLoad::append>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911CallQueueDisplay, 129, 0x4000, kE911CallQueueDisplayFields,
                             UncheckedVersion(1))
