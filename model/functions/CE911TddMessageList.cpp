#include "model/functions/CE911TddMessageList.h"

#include "model/functions/StringListArchive.h"

namespace {

using T = CE911TddMessageList;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(StringListField<&T::m_messages>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddMessageList, 147, 0x4000, kFields, UncheckedVersion(1))
