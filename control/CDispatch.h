#pragma once

#include <span>

#include "control/DispatchTypes.h"

// Late-bound access to an object's members by dispatch id, as a host that
// only knows the ids (the editor, the test host) drives the control.
// Values are converted as the system's dispatch does: any whole number
// into a short or long member when it fits (else DISP_E_OVERFLOW), a text
// only into a text member (else DISP_E_TYPEMISMATCH).
class CDispatch {
public:
    virtual ~CDispatch() = default;

    // Writes a property. DISP_E_MEMBERNOTFOUND for an id the object lacks.
    virtual HRESULT Put(DISPID id, const CDispValue& value) = 0;
    // Reads a property into value; value is left unchanged on failure.
    virtual HRESULT Get(DISPID id, CDispValue& value) const = 0;
    // Calls a method with its arguments in order; a property id reads the
    // property with no argument and writes it with one.
    virtual HRESULT Invoke(DISPID id, std::span<const CDispValue> args, CDispValue* result) = 0;
};
