#include "model/functions/CEncoderStack.h"

namespace {

using T = CEncoderStack;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wTimeout),
    OwnWordField(&T::m_bDisplayCapCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEncoderStack, 31, 0x4000, kFields, UncheckedVersion(1))

void CEncoderStack::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wTimeout);
    ExchangeAsWord(ar, m_bDisplayCapCode);
    SerializeBase(ar);
}
