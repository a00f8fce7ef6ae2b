#include "model/functions/CMacroDesignMode.h"

#include <memory>

namespace {

// The recorded macro: its steps are copied deeply and compared by what they
// store.
const CFieldOps<CMacroDesignMode> kMacroOps{
    [](CArchive& ar, CMacroDesignMode& obj) { obj.m_macro.Serialize(ar); },
    [](CMacroDesignMode& dst, const CMacroDesignMode& src) { dst.m_macro.CopyFrom(src.m_macro); },
    [](const CMacroDesignMode& a, const CMacroDesignMode& b) {
        return SameStoredObject(&a.m_macro, &b.m_macro);
    },
    [](CMacroDesignMode& obj) { obj.m_macro.Add(std::make_unique<COpfnMacro>()); },
};

// Archive order; the layouts that hold each field.
const CField<CMacroDesignMode> kMacroDesignModeFields[] = {
    OwnField(kMacroOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CMacroDesignMode, 33, 0x4000, kMacroDesignModeFields,
                                     UncheckedVersion(1))

void CMacroDesignMode::Serialize(CArchive& ar) {
    // The one key function whose own field follows the CData block.
    ExchangeVersion(ar, kVersionRule.written);
    SerializeBase(ar);
    ExchangeFields<CMacroDesignMode>(ar, *this, kMacroDesignModeFields, kVersionRule.written);
}
