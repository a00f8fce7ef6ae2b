#include "model/functions/CChannelPatchClear.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPatchClear, 19, 0x0001)

void CChannelPatchClear::CopyOwnFields(const CChannelPatchClear& other) {
    m_wPatchGroup = other.m_wPatchGroup;
}

void CChannelPatchClear::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wPatchGroup);
    SerializeBase(ar);
}
