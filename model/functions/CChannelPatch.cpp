#include "model/functions/CChannelPatch.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPatch, 18, 0x1032)

void CChannelPatch::CopyOwnFields(const CChannelPatch& other) {
    m_wPatchGroup = other.m_wPatchGroup;
}

void CChannelPatch::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wPatchGroup);
    SerializeBase(ar);
}
