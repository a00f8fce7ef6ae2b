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
    if (&other == this) {
        return *this;
    }
    m_strReceived = other.m_strReceived;
    m_pFunction = other.m_pFunction != nullptr ? other.m_pFunction->Clone() : nullptr;
    return *this;
}

void CSerialCADMacro::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strReceived);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pFunction.get());
    } else {
        m_pFunction = ar.ReadObject<CData>();
    }
}
