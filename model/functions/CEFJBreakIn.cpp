#include "model/functions/CEFJBreakIn.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJBreakIn, 87, 0x0001)

void CEFJBreakIn::CopyOwnFields(const CEFJBreakIn& other) {
    m_wPatchGroup = other.m_wPatchGroup;
}

void CEFJBreakIn::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wPatchGroup);
    SerializeBase(ar);
}
