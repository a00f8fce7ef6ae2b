#include "model/functions/CAniMessageDisplay.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAniMessageDisplay, 82, 0x0002)

void CAniMessageDisplay::CopyOwnFields(const CAniMessageDisplay& other) {
    m_nDisplayType = other.m_nDisplayType;
    m_nShowTime = other.m_nShowTime;
    m_nShowDate = other.m_nShowDate;
    m_nShowCallerId = other.m_nShowCallerId;
    m_nShowGroup = other.m_nShowGroup;
}

void CAniMessageDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    for (int32_t* flag : {&m_nDisplayType, &m_nShowTime, &m_nShowDate, &m_nShowCallerId, &m_nShowGroup}) {
        ExchangeAsWord(ar, *flag);
    }
    SerializeBase(ar);
}
