#include "model/functions/CEncoderPicklist.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderPicklist, 27, 0x4000)

void CEncoderPicklist::CopyOwnFields(const CEncoderPicklist& other) {
    m_strGroupName = other.m_strGroupName;
}

void CEncoderPicklist::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strGroupName);
    SerializeBase(ar);
}
