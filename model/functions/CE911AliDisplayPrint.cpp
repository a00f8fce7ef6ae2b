#include "model/functions/CE911AliDisplayPrint.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AliDisplayPrint, 136, 0x4000)

void CE911AliDisplayPrint::CopyOwnFields(const CE911AliDisplayPrint& other) {
    m_nGroup = other.m_nGroup;
    m_bPromptMessage = other.m_bPromptMessage;
}

void CE911AliDisplayPrint::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyOwnFields(CE911AliDisplayPrint());
    }
    Exchange(ar, m_nGroup);
    if (version >= 2) {
        Exchange(ar, m_bPromptMessage);
    }
    SerializeBase(ar);
}
