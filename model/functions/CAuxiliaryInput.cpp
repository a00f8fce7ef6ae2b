#include "model/functions/CAuxiliaryInput.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAuxiliaryInput, 8, 0x244A)

void CAuxiliaryInput::CopyOwnFields(const CAuxiliaryInput& other) {
    m_wInputType = other.m_wInputType;
    m_wIoPort = other.m_wIoPort;
    m_strScreenName = other.m_strScreenName;
    m_fAlarmTone = other.m_fAlarmTone;
    m_wAlarmWord = other.m_wAlarmWord;
}

void CAuxiliaryInput::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wInputType);
    Exchange(ar, m_wIoPort);
    Exchange(ar, m_strScreenName);
    Exchange(ar, m_fAlarmTone);
    Exchange(ar, m_wAlarmWord);
    SerializeBase(ar);
}
