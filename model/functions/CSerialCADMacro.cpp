#include "model/functions/CSerialCADMacro.h"

#include "model/functions/FunctionFields.h"

IMPLEMENT_SERIAL_CLASS(CSerialCADMacro, CObject, 0)

namespace {

using T = CSerialCADMacro;

const CField<T> kFields[] = {
    OwnField(&T::m_strReceived),
    OwnField(OwnedObjectField<&T::m_pFunction>::kOps),
};

}  // namespace

std::span<const CField<CSerialCADMacro>> CSerialCADMacro::Fields() {
    return kFields;
}

CSerialCADMacro& CSerialCADMacro::CopyFrom(const CSerialCADMacro& other) {
    if (&other != this) {
        CopyFields<T>(*this, other, kFields);
    }
    return *this;
}

void CSerialCADMacro::Serialize(CArchive& ar) {
    ExchangeVersionOneRecord<T>(ar, *this, kFields);
}
