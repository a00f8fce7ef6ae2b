#include "model/functions/CE911AliSendFax.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911AliSendFax> kE911AliSendFaxFields[] = {
    OwnField(&CE911AliSendFax::m_nGroup),
    OwnField(&CE911AliSendFax::m_strFaxNumber),
    OwnField(&CE911AliSendFax::m_bPromptMessage),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AliSendFax, 139, 0x4000, kE911AliSendFaxFields, UncheckedVersion(1))
