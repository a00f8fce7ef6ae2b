/*
 * Builds, copies and stores the pairing of a function object with a look. Each constructor fills
 * both halves, either by copying a source or by pairing a clone or new object with a type row.
 * FromKey starts from such a built-in default and then overwrites part of the look.
 */
#include "model/keys/CKeyDefault.h"

#include "model/FunctionFactory.h"
#include "model/keys/CKelvoKey.h"
#include "model/keys/KeyTypeTable.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CKeyDefault, CObject, 0)

CKeyDefault::CKeyDefault(const CKeyDefault* source) {
    if (source != nullptr) {
        CopyFrom(*source);
    } else {
        m_pFunction = std::make_unique<CData>();
    }
}

// The look follows functionTypeId even when a function is given, so the caller must pass an id
// that matches it.
CKeyDefault::CKeyDefault(uint16_t functionTypeId, const CData* function)
    : m_pFunction(function != nullptr ? function->Clone() : CreateFunctionObject(functionTypeId)) {
    m_graphics.SetFromTypeRow(GetKeyTypeDefaults(functionTypeId));
}

std::unique_ptr<CKeyDefault> CKeyDefault::FromKey(const CKelvoKey& key) {
    auto keyDefault = std::make_unique<CKeyDefault>(key.m_wFunctionTypeId, nullptr);
    keyDefault->m_graphics.m_nWidth = key.m_nWidth;
    keyDefault->m_graphics.m_nHeight = key.m_nHeight;
    keyDefault->m_graphics.m_offLook.CopyFrom(key.m_offLook);
    keyDefault->m_graphics.m_onLook.CopyFrom(key.m_onLook);
    return keyDefault;
}

void CKeyDefault::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
        ar.WriteObject(m_pFunction.get());
    } else {
        uint32_t version = 0;
        ar >> version;
        m_pFunction.reset();
        m_pFunction = ar.ReadObject<CData>();
    }
    m_graphics.Serialize(ar);
}

CKeyDefault& CKeyDefault::CopyFrom(const CKeyDefault& other) {
    if (&other != this) {
        // A source without a function leaves this one null too, so GetFunction can return null
        // afterwards.
        m_pFunction = other.m_pFunction != nullptr ? other.m_pFunction->Clone() : nullptr;
        m_graphics.CopyFrom(other.m_graphics);
    }
    return *this;
}
