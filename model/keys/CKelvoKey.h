#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"
#include "model/keys/CKeyControl.h"
#include "model/keys/CKeyOnOffData.h"
#include "platform/CObject.h"

class CKeyDefault;

// One key of a screen: its texts, rectangle, behaviour, two looks and the
// function object that says what the key does (owned; null for none).
//
// Block (version 1): DWORD 1 (ignored on load), WORD key word A, WORD key
// word B, WORD key word C, key label, function name, WORD function type id,
// comment, function object record (null allowed; on load its class must
// derive from CData), DWORD x, y, width, height, action, style, lines, key
// text D, key text E, off look block, on look block. After a load the key
// applies the defaults of its function type (ApplyTypeDefaults).
class CKelvoKey : public CObject {
    DECLARE_SERIAL_CLASS(CKelvoKey)
public:
    // Text lines a key can show.
    static constexpr int32_t kMinLines = 1;
    static constexpr int32_t kMaxLines = 5;

    // A key with the field defaults; from a key default it takes a clone of
    // the default's function (and that clone's type id), the default's
    // comment, size, action, style and lines, and both looks.
    explicit CKelvoKey(const CKeyDefault* keyDefault = nullptr);
    CKelvoKey(const CKelvoKey&) = delete;
    CKelvoKey& operator=(const CKelvoKey&) = delete;
    ~CKelvoKey() override;

    void Serialize(CArchive& ar) override;

    // Copies every stored field, replaces the function by a clone of the
    // other's and copies both looks; then refreshes the control when there
    // is one. Nothing when `other` is this key.
    CKelvoKey& CopyFrom(const CKelvoKey& other);

    // Forces the behaviour, style and line count that the key's function type
    // prescribes, and the few function fields that follow the key's texts.
    // A type-specific step that needs the function object runs only when the
    // object is of the class of the key's type; otherwise the key is treated
    // as one without a function.
    void ApplyTypeDefaults();

    // Gives the key the size and looks of its type's key-type row, keeping
    // its off and on texts.
    void ApplyFactoryLook();

    // The part of the key label before the first "-", less the one
    // character before the dash; empty when there is no dash or it is the
    // first or second character.
    std::string GetNameLeft() const;
    // The part of the key label after the last "-", less the one character
    // after the dash; empty when there is no dash or it is the last
    // character.
    std::string GetNameRight() const;

    const std::string& GetFunctionName() const { return m_strFunctionName; }
    void SetFunctionName(const std::string& name) { m_strFunctionName = name; }
    const CData* GetFunction() const { return m_pFunction.get(); }
    CData* GetFunction() { return m_pFunction.get(); }
    void SetFunction(std::unique_ptr<CData> function) { m_pFunction = std::move(function); }

    int32_t m_nKeyWordA = 1;  // archived as a WORD
    int32_t m_nKeyWordB = 0;  // archived as a WORD
    uint16_t m_wKeyWordC = 0;
    std::string m_strKeyLabel;
    std::string m_strFunctionName;
    uint16_t m_wFunctionTypeId = 0;
    std::string m_strComment;
    std::unique_ptr<CData> m_pFunction;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 80;
    int32_t m_nHeight = 40;
    int32_t m_nAction = 2;  // KEY_ACTION_*
    int32_t m_nStyle = 0;   // 0 horizontal, 1 vertical
    int32_t m_nLines = 1;   // kMinLines to kMaxLines
    std::string m_strKeyTextD;
    CKeyOnOffData m_offLook;
    CKeyOnOffData m_onLook;
    std::string m_strKeyTextE;
    // The editor's button control of the key; never stored.
    std::unique_ptr<CKeyControl> m_pControl;

private:
    // The steps of the types whose function class has fields of its own that
    // the step reads or sets; `function` is null unless it is of the class
    // of the key's type.
    void ApplyFunctionSteps(uint16_t type, CData* function);
};
