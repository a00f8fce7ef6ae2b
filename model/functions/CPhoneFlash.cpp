#include "model/functions/CPhoneFlash.h"

namespace {

using T = CPhoneFlash;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    RetiredField<T>(EFieldWidth::dword32, 1, 1),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneFlash, 109, 0x4000, kFields, VersionThreshold(2))
