#include "model/functions/CE911AliDisplayPrint.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911AliDisplayPrint> kE911AliDisplayPrintFields[] = {
    OwnField(&CE911AliDisplayPrint::m_nGroup),
    OwnField(&CE911AliDisplayPrint::m_bPromptMessage, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AliDisplayPrint, 136, 0x4000, kE911AliDisplayPrintFields,
                             VersionThreshold(2))
