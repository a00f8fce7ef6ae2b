#include "model/functions/CVoterCell.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CVoterCell, 62, 0x000A)

void CVoterCell::CopyOwnFields(const CVoterCell& other) {
    m_wIoPort = other.m_wIoPort;
    m_wVoterType = other.m_wVoterType;
    m_strInterlockCode = other.m_strInterlockCode;
}

void CVoterCell::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wIoPort);
    Exchange(ar, m_wVoterType);
    Exchange(ar, m_strInterlockCode);
    SerializeBase(ar);
}
