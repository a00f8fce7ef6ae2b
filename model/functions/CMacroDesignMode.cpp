#include "model/functions/CMacroDesignMode.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CMacroDesignMode, 33, 0x4000)

void CMacroDesignMode::CopyOwnFields(const CMacroDesignMode& other) {
    m_macro.CopyFrom(other.m_macro);
}

void CMacroDesignMode::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    SerializeBase(ar);
    m_macro.Serialize(ar);
}
