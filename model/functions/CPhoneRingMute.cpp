#include "model/functions/CPhoneRingMute.h"

#include "model/functions/StringListArchive.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPhoneRingMute> kPhoneRingMuteFields[] = {
    OwnField(StringListField<&CPhoneRingMute::m_lineGroups, EmptyStrings::dropped>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneRingMute, 152, 0x4000, kPhoneRingMuteFields, UncheckedVersion(1))
