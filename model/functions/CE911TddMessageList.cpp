#include "model/functions/CE911TddMessageList.h"

#include "model/functions/StringListArchive.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911TddMessageList> kE911TddMessageListFields[] = {
    OwnField(&CE911TddMessageList::m_nGroup),
    OwnField(StringListField<&CE911TddMessageList::m_messages>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddMessageList, 147, 0x4000, kE911TddMessageListFields, UncheckedVersion(1))
