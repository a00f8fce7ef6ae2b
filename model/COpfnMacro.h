#pragma once

#include <memory>
#include <string>

#include "model/CData.h"
#include "platform/CObject.h"

// One macro step: a copy of a key's function object with the texts that
// describe the key it came from. The step owns its function object.
// Block: DWORD 1 (not compared), function name, caption, key name, screen
// text, label text, then the function object as an object record (any
// CData class; null for a step without one).
class COpfnMacro : public CObject {
    DECLARE_SERIAL_CLASS(COpfnMacro)
public:
    COpfnMacro() = default;
    COpfnMacro(const COpfnMacro&) = delete;
    COpfnMacro& operator=(const COpfnMacro&) = delete;

    // Copies the five texts and holds a clone of the other step's function
    // object (none when the other holds none); nothing when `other` is this
    // step.
    virtual COpfnMacro& CopyFrom(const COpfnMacro& other);
    // On load the step changes only once the whole block has been read.
    void Serialize(CArchive& ar) override;

    std::string m_strFunctionName;  // display name of the key's function type
    std::string m_strCaption;       // the key's off text
    std::string m_strKeyName;       // the key's comment, its name in the position program
    std::string m_strScreenText;    // label part after the last "-", or the screen's title
    std::string m_strLabelText;     // label part before the first "-"
    std::unique_ptr<CData> m_pFunction;
};
