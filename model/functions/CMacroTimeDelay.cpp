#include "model/functions/CMacroTimeDelay.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CMacroTimeDelay, 36, 0x4000)

void CMacroTimeDelay::CopyOwnFields(const CMacroTimeDelay& other) {
    m_fDelay = other.m_fDelay;
}

void CMacroTimeDelay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_fDelay);
    SerializeBase(ar);
}
