#include "model/functions/CE911TddMessageList.h"

#include "model/functions/StringListArchive.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911TddMessageList, CData, 0)

CE911TddMessageList::CE911TddMessageList(const CE911TddMessageList* source) : CData(147, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911TddMessageList::Clone() const {
    return std::make_unique<CE911TddMessageList>(this);
}

CE911TddMessageList& CE911TddMessageList::CopyFrom(const CE911TddMessageList& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nGroup = other.m_nGroup;
    m_messages = other.m_messages;
    return *this;
}

void CE911TddMessageList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_nGroup;
    } else {
        uint32_t version = 0;
        ar >> version >> m_nGroup;
    }
    SerializeStringList(ar, m_messages);
    SerializeBase(ar);
}
