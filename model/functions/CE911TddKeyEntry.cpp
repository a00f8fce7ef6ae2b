#include "model/functions/CE911TddKeyEntry.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911TddKeyEntry> kE911TddKeyEntryFields[] = {
    OwnField(&CE911TddKeyEntry::m_nX),
    OwnField(&CE911TddKeyEntry::m_nY),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddKeyEntry, 150, 0x4000, kE911TddKeyEntryFields, UncheckedVersion(1))
