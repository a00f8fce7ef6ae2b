#include "model/functions/CE911AliDisplayPrint.h"

namespace {

using T = CE911AliDisplayPrint;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_bPromptMessage, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CE911AliDisplayPrint, 136, 0x4000, kFields, VersionThreshold(2))

void CE911AliDisplayPrint::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyFields<CE911AliDisplayPrint>(*this, CE911AliDisplayPrint(), OwnFields());
    }
    Exchange(ar, m_nGroup);
    if (version >= 2) {
        Exchange(ar, m_bPromptMessage);
    }
    SerializeBase(ar);
}
