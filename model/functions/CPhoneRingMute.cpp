#include "model/functions/CPhoneRingMute.h"

#include "model/functions/FunctionArchive.h"
#include "model/functions/StringListArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneRingMute, 152, 0x4000)

void CPhoneRingMute::CopyOwnFields(const CPhoneRingMute& other) {
    m_lineGroups.clear();
    for (const std::string& name : other.m_lineGroups) {
        if (!name.empty()) {
            m_lineGroups.push_back(name);
        }
    }
}

void CPhoneRingMute::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    SerializeStringList(ar, m_lineGroups);
    SerializeBase(ar);
}
