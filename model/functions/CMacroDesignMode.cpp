#include "model/functions/CMacroDesignMode.h"

#include <memory>

namespace {

using T = CMacroDesignMode;

// The recorded macro: its steps are copied deeply and compared by what they
// store.
const CFieldOps<T> kMacroOps{
    [](CArchive& ar, T& obj) { obj.m_macro.Serialize(ar); },
    [](T& dst, const T& src) { dst.m_macro.CopyFrom(src.m_macro); },
    [](const T& a, const T& b) { return SameStoredObject(&a.m_macro, &b.m_macro); },
    [](T& obj) { obj.m_macro.Add(std::make_unique<COpfnMacro>()); },
};

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(kMacroOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CMacroDesignMode, 33, 0x4000, kFields, UncheckedVersion(1))

void CMacroDesignMode::Serialize(CArchive& ar) {
    // The one key function whose own field follows the CData block.
    ExchangeVersion(ar, kVersionRule.written);
    SerializeBase(ar);
    ExchangeFields<T>(ar, *this, kFields, kVersionRule.written);
}
