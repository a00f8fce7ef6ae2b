#include "model/functions/CChangeScreenGroup.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChangeScreenGroup> kChangeScreenGroupFields[] = {
    OwnField(&CChangeScreenGroup::m_strScreenGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChangeScreenGroup, 117, 0x4000, kChangeScreenGroupFields, UncheckedVersion(1))
