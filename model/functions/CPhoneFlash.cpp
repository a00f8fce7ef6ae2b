#include "model/functions/CPhoneFlash.h"

#include <cstdint>

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPhoneFlash, CData, 0)

CPhoneFlash::CPhoneFlash(const CPhoneFlash* source) : CData(109, source, 0x4000) {}

std::unique_ptr<CData> CPhoneFlash::Clone() const {
    return std::make_unique<CPhoneFlash>(this);
}

CPhoneFlash& CPhoneFlash::CopyFrom(const CPhoneFlash& other) {
    CData::CopyFrom(other);
    return *this;
}

void CPhoneFlash::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(2);
    } else {
        int32_t version = 0;
        ar >> version;
        if (version <= 1) {
            uint32_t dropped = 0;
            ar >> dropped;
        }
    }
    SerializeBase(ar);
}
