#include "model/functions/CPosIcSelect.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPosIcSelect, 113, 0x0040)

void CPosIcSelect::CopyOwnFields(const CPosIcSelect& other) {
    m_nDialogX = other.m_nDialogX;
    m_nDialogY = other.m_nDialogY;
}

void CPosIcSelect::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nDialogX);
    Exchange(ar, m_nDialogY);
    SerializeBase(ar);
}
