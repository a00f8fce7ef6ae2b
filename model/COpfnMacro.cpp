/*
 * Copies one macro step and moves it to or from an archive, with its function object duplicated or
 * recorded along with the five texts.
 */
#include "model/COpfnMacro.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(COpfnMacro, CObject, 0)

COpfnMacro& COpfnMacro::CopyFrom(const COpfnMacro& other) {
    if (&other == this) {
        return *this;
    }
    m_strFunctionName = other.m_strFunctionName;
    m_strCaption = other.m_strCaption;
    m_strKeyName = other.m_strKeyName;
    m_strScreenText = other.m_strScreenText;
    m_strLabelText = other.m_strLabelText;
    // The clone gives this step a function object of its own; the assignment deletes the one held
    // before.
    m_pFunction = other.m_pFunction != nullptr ? other.m_pFunction->Clone() : nullptr;
    return *this;
}

void COpfnMacro::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strFunctionName << m_strCaption << m_strKeyName << m_strScreenText
           << m_strLabelText;
        ar.WriteObject(m_pFunction.get());
        return;
    }
    uint32_t version = 0;
    std::string texts[5];
    ar >> version;
    // Filled in the order the storing branch writes, so texts[0] is the function name and texts[4]
    // the label text; reordering one branch means reordering the other.
    for (std::string& text : texts) {
        ar >> text;
    }
    std::unique_ptr<CData> function = ar.ReadObject<CData>();
    m_strFunctionName = std::move(texts[0]);
    m_strCaption = std::move(texts[1]);
    m_strKeyName = std::move(texts[2]);
    m_strScreenText = std::move(texts[3]);
    m_strLabelText = std::move(texts[4]);
    m_pFunction = std::move(function);
}
