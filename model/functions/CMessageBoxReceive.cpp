#include "model/functions/CMessageBoxReceive.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CMessageBoxReceive, 71, 0x4000)

void CMessageBoxReceive::CopyOwnFields(const CMessageBoxReceive& other) {
    m_wBoxId = other.m_wBoxId;
}

void CMessageBoxReceive::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wBoxId);
    SerializeBase(ar);
}
