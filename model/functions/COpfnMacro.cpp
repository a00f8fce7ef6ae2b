/*
 * Holds one macro step: five describing texts, a function object the step owns, and, once built,
 * the owner of a handler working on that object. Changes of the function object go through
 * ReplaceFunction, which frees the handler first so it never outlives what it works on.
 * BuildHandler turns a stored step into a runnable one and FreeHandler empties it again.
 */
#include "model/functions/COpfnMacro.h"

#include "model/RuntimeServices.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(COpfnMacro, CObject, 0)

COpfnMacro::~COpfnMacro() {
    m_pHandlerOwner.reset();
}

void COpfnMacro::ReplaceFunction(std::unique_ptr<CData> function) {
    m_pHandlerOwner.reset();
    m_pFunction = std::move(function);
}

COpfnMacro& COpfnMacro::CopyFrom(const COpfnMacro& other) {
    if (&other == this) {
        return *this;
    }
    // Cloned before any member changes, so a Clone that throws leaves the step as it was.
    std::unique_ptr<CData> function = other.m_pFunction != nullptr ? other.m_pFunction->Clone() : nullptr;
    m_strFunctionName = other.m_strFunctionName;
    m_strCaption = other.m_strCaption;
    m_strKeyName = other.m_strKeyName;
    m_strScreenText = other.m_strScreenText;
    m_strLabelText = other.m_strLabelText;
    ReplaceFunction(std::move(function));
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
    for (std::string& text : texts) {
        ar >> text;
    }
    std::unique_ptr<CData> function = ar.ReadObject<CData>();
    m_strFunctionName = std::move(texts[0]);
    m_strCaption = std::move(texts[1]);
    m_strKeyName = std::move(texts[2]);
    m_strScreenText = std::move(texts[3]);
    m_strLabelText = std::move(texts[4]);
    ReplaceFunction(std::move(function));
}

bool COpfnMacro::BuildHandler(const CData* function) {
    if (function != nullptr) {
        ReplaceFunction(function->Clone());
    }
    // Reached with a handler only when no function was passed, since ReplaceFunction has just
    // dropped any old one; a repeated call therefore keeps the existing handler.
    if (m_pHandlerOwner != nullptr) {
        return true;
    }
    if (m_pFunction == nullptr) {
        return false;
    }
    CMacroHandlerBuilder* builder = TheMacroHandlerBuilder();
    std::unique_ptr<CObject> owner = builder != nullptr ? builder->BuildStepHandler(*m_pFunction) : nullptr;
    if (owner == nullptr) {
        // The function object goes too, so a later call without an argument stops at the null
        // check above.
        m_pFunction.reset();
        return false;
    }
    m_pHandlerOwner = std::move(owner);
    return true;
}

void COpfnMacro::FreeHandler() {
    if (m_pHandlerOwner == nullptr) {
        return;
    }
    ReplaceFunction(nullptr);
}
