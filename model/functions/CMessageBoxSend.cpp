#include "model/functions/CMessageBoxSend.h"

namespace {

using T = CMessageBoxSend;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wBoxId),
    OwnWordField(&T::m_nCrossIndicate, 2),
    OwnField(&T::m_strMessageText, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CMessageBoxSend, 72, 0x4000, kFields, ExactVersions(1, 3))

void CMessageBoxSend::Serialize(CArchive& ar) {
    const uint32_t version = ExchangeVersion(ar, 3);
    if (version >= 1 && version <= 3) {
        Exchange(ar, m_wBoxId);
        if (version >= 2) {
            ExchangeAsWord(ar, m_nCrossIndicate);
        } else {
            m_nCrossIndicate = 0;
        }
        if (version == 3) {
            Exchange(ar, m_strMessageText);
        } else {
            m_strMessageText.clear();
        }
    }
    SerializeBase(ar);
}
