#include "model/functions/CMessageBoxSend.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CMessageBoxSend, 72, 0x4000)

void CMessageBoxSend::CopyOwnFields(const CMessageBoxSend& other) {
    m_wBoxId = other.m_wBoxId;
    m_nCrossIndicate = other.m_nCrossIndicate;
    m_strMessageText = other.m_strMessageText;
}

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
