#include "model/functions/CE911AliSendFax.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911AliSendFax, CData, 0)

CE911AliSendFax::CE911AliSendFax(const CE911AliSendFax* source) : CData(139, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911AliSendFax::Clone() const {
    return std::make_unique<CE911AliSendFax>(this);
}

CE911AliSendFax& CE911AliSendFax::CopyFrom(const CE911AliSendFax& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nGroup = other.m_nGroup;
    m_strFaxNumber = other.m_strFaxNumber;
    m_bPromptMessage = other.m_bPromptMessage;
    return *this;
}

void CE911AliSendFax::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_nGroup << m_strFaxNumber << m_bPromptMessage;
    } else {
        uint32_t version = 0;
        ar >> version >> m_nGroup >> m_strFaxNumber >> m_bPromptMessage;
    }
    SerializeBase(ar);
}
