#include "model/functions/CPhoneRingMute.h"

#include "model/functions/StringListArchive.h"

namespace {

using T = CPhoneRingMute;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(StringListField<&T::m_lineGroups, EmptyStrings::dropped>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneRingMute, 152, 0x4000, kFields, UncheckedVersion(1))
