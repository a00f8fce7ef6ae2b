#include "model/functions/CPhoneFlash.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneFlash, 109, 0x4000)

void CPhoneFlash::CopyOwnFields(const CPhoneFlash&) {}

void CPhoneFlash::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (version <= 1) {
        SkipDWords(ar, 1);
    }
    SerializeBase(ar);
}
