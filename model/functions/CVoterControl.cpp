#include "model/functions/CVoterControl.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CVoterControl, 63, 0x4000)

void CVoterControl::CopyOwnFields(const CVoterControl& other) {
    m_wVoterType = other.m_wVoterType;
}

void CVoterControl::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wVoterType);
    SerializeBase(ar);
}
