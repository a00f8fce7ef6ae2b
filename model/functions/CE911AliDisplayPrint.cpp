#include "model/functions/CE911AliDisplayPrint.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911AliDisplayPrint, CData, 0)

CE911AliDisplayPrint::CE911AliDisplayPrint(const CE911AliDisplayPrint* source) : CData(136, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911AliDisplayPrint::Clone() const {
    return std::make_unique<CE911AliDisplayPrint>(this);
}

CE911AliDisplayPrint& CE911AliDisplayPrint::CopyFrom(const CE911AliDisplayPrint& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nGroup = other.m_nGroup;
    m_bPromptMessage = other.m_bPromptMessage;
    return *this;
}

void CE911AliDisplayPrint::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(2) << m_nGroup << m_bPromptMessage;
    } else {
        int32_t version = 0;
        ar >> version >> m_nGroup;
        if (version >= 2) {
            ar >> m_bPromptMessage;
        } else {
            m_bPromptMessage = 0;
        }
    }
    SerializeBase(ar);
}
