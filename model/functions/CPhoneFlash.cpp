#include "model/functions/CPhoneFlash.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPhoneFlash> kPhoneFlashFields[] = {
    RetiredField<CPhoneFlash>(EFieldWidth::dword32, 1, 1),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneFlash, 109, 0x4000, kPhoneFlashFields, VersionThreshold(2))
