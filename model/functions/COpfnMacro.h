#pragma once

#include <memory>
#include <string>

#include "model/CData.h"
#include "platform/CObject.h"

class CKelvoKey;

// One macro step: a copy of a key's function object with the texts that
// describe the key it came from. The step owns its function object. In the
// position program a step that is to run is built: it then also owns the
// run-time object that holds the step's key handler, whose function data is
// the step's function object.
// Block: DWORD 1 (not compared), function name, caption, key name, screen
// text, label text, then the function object as an object record (any
// CData class; null for a step without one). A built step stores its
// function object; a loaded step is never built.
class COpfnMacro : public CObject {
    DECLARE_SERIAL_CLASS(COpfnMacro)
public:
    COpfnMacro() = default;
    COpfnMacro(const COpfnMacro&) = delete;
    COpfnMacro& operator=(const COpfnMacro&) = delete;
    // Frees the handler before the function object it works on.
    ~COpfnMacro() override;

    // Takes the key's texts and a clone of its function object (none when
    // the key has none); a null key only empties the step of its object.
    virtual void SetFromKey(const CKelvoKey* key);
    // Copies the five texts and holds a clone of the other step's function
    // object (none when the other holds none); nothing when `other` is this
    // step.
    virtual COpfnMacro& CopyFrom(const COpfnMacro& other);
    // On load the step changes only once the whole block has been read.
    void Serialize(CArchive& ar) override;

    // Makes the step runnable: with `function` given, the step first takes
    // a clone of it (give one only to a step that holds none), else it uses
    // its own. Returns true when the step then holds a key handler. Without
    // a function object, or when no handler can be built (the editor builds
    // none), the step is left holding nothing.
    bool BuildHandler(const CData* function = nullptr);
    // Undoes BuildHandler: the handler and the function object go; the step
    // holds nothing. A step that holds no handler is left as it is.
    void FreeHandler();
    // The object that owns the step's key handler, null when not built.
    CObject* GetHandlerOwner() const { return m_pHandlerOwner.get(); }

    std::string m_strFunctionName;  // display name of the key's function type
    std::string m_strCaption;       // the key's off text
    std::string m_strKeyName;       // the key's comment, its name in the position program
    std::string m_strScreenText;    // label part after the last "-", or the screen's title
    std::string m_strLabelText;     // label part before the first "-"
    std::unique_ptr<CData> m_pFunction;

private:
    // Replaces the function object; a built handler goes first, as it works
    // on the object being replaced.
    void ReplaceFunction(std::unique_ptr<CData> function);

    std::unique_ptr<CObject> m_pHandlerOwner;
};
