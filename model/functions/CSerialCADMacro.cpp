/*
 * Copies and archives one translation entry through a single field table, so both operations cover
 * the same string and function object.
 */
#include "model/functions/CSerialCADMacro.h"

#include "model/functions/FunctionFields.h"

IMPLEMENT_SERIAL_CLASS(CSerialCADMacro, CObject, 0)

namespace {

const CField<CSerialCADMacro> kSerialCADMacroFields[] = {
    OwnField(&CSerialCADMacro::m_strReceived),
    OwnField(OwnedObjectField<&CSerialCADMacro::m_pFunction>::kOps),
};

}  // namespace

std::span<const CField<CSerialCADMacro>> CSerialCADMacro::Fields() {
    return kSerialCADMacroFields;
}

CSerialCADMacro& CSerialCADMacro::CopyFrom(const CSerialCADMacro& other) {
    // Without this test, a self-copy would replace the owned function object while also reading it
    // as the source.
    if (&other != this) {
        CopyFields<CSerialCADMacro>(*this, other, kSerialCADMacroFields);
    }
    return *this;
}

void CSerialCADMacro::Serialize(CArchive& ar) {
    ExchangeVersionOneRecord<CSerialCADMacro>(ar, *this, kSerialCADMacroFields);
}
