// COpfnMacro::SetFromKey reads a key's function and texts: it is defined
// here, beside the keys, so that the macro step (model/functions) stays
// below the keys that hold functions.
#include "model/functions/COpfnMacro.h"
#include "model/keys/CKelvoKey.h"

void COpfnMacro::SetFromKey(const CKelvoKey* key) {
    if (key == nullptr) {
        ReplaceFunction(nullptr);
        return;
    }
    std::unique_ptr<CData> function = key->GetFunction() != nullptr ? key->GetFunction()->Clone() : nullptr;
    m_strFunctionName = key->GetFunctionName();
    m_strCaption = key->m_offLook.m_strText;
    m_strKeyName = key->m_strComment;
    m_strLabelText = key->GetNameLeft();
    m_strScreenText = key->GetNameRight();
    ReplaceFunction(std::move(function));
}
