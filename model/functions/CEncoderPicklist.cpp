#include "model/functions/CEncoderPicklist.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEncoderPicklist> kEncoderPicklistFields[] = {
    OwnField(&CEncoderPicklist::m_strGroupName),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderPicklist, 27, 0x4000, kEncoderPicklistFields, UncheckedVersion(1))
