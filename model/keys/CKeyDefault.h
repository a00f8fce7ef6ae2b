#pragma once

#include <cstdint>
#include <memory>

#include "model/CData.h"
#include "model/keys/CKeyGraphicsDefault.h"
#include "platform/CObject.h"

// The stored default of one function type, from which new keys are made: a
// function object (owned) and a look.
//
// Block: DWORD 1 (ignored on load), the function object as an object record
// (a null record allowed; on load its class must derive from CData), then
// the look block.
class CKelvoKey;

class CKeyDefault : public CObject {
    DECLARE_SERIAL_CLASS(CKeyDefault)
public:
    // A copy of the source (its look and a clone of its function), or a
    // plain CData with the default look.
    explicit CKeyDefault(const CKeyDefault* source = nullptr);
    // The built-in default of a function type: the look of the type's
    // key-type row and a clone of the given function, or a new function
    // object of the type with its own defaults when none is given.
    CKeyDefault(uint16_t functionTypeId, const CData* function);
    // "Set as function defaults": the built-in default of the key's function
    // type (a new function object of the type, the comment, action, style
    // and lines of its key-type row) with the key's width, height and both
    // looks, texts included.
    static std::unique_ptr<CKeyDefault> FromKey(const CKelvoKey& key);
    CKeyDefault(const CKeyDefault&) = delete;
    CKeyDefault& operator=(const CKeyDefault&) = delete;

    void Serialize(CArchive& ar) override;

    // Replaces the function by a clone of the source's and copies the look.
    CKeyDefault& CopyFrom(const CKeyDefault& other);

    const CData* GetFunction() const { return m_pFunction.get(); }
    CData* GetFunction() { return m_pFunction.get(); }
    void SetFunction(std::unique_ptr<CData> function) { m_pFunction = std::move(function); }

    std::unique_ptr<CData> m_pFunction;
    CKeyGraphicsDefault m_graphics;
};
