#include "model/functions/CAssignmentPlaceHolder.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAssignmentPlaceHolder, 3, 0x1000)

void CAssignmentPlaceHolder::CopyOwnFields(const CAssignmentPlaceHolder& other) {
    m_nAssignmentLock = other.m_nAssignmentLock;
}

void CAssignmentPlaceHolder::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsWord(ar, m_nAssignmentLock);
    SerializeBase(ar);
}
