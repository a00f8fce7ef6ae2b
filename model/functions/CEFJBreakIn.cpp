#include "model/functions/CEFJBreakIn.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJBreakIn> kEFJBreakInFields[] = {
    OwnField(&CEFJBreakIn::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJBreakIn, 87, 0x0001, kEFJBreakInFields, UncheckedVersion(1))
