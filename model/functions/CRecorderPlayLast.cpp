#include "model/functions/CRecorderPlayLast.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CRecorderPlayLast> kRecorderPlayLastFields[] = {
    OwnField(&CRecorderPlayLast::m_wRecorderType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorderPlayLast, 81, 0x4000, kRecorderPlayLastFields, UncheckedVersion(1))
