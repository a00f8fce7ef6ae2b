#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/functions/FunctionClassMacros.h"

// "Change Screen": switches to a screen of the current group, optionally
// after the operator gives a password.
//
// Block: DWORD 2, CString screen name, CString password, the CData block. A
// version of 1 or lower (signed) has the screen name only; the password then
// becomes empty.
//
// The password field holds either the marked salted hash that the editor
// stores (see platform/PasswordHash.h) or, in files of older editors, the
// plain text; an empty field means no password is asked. A store replaces a
// plain-text password by its hash first, so no file written here holds it in
// clear.
class CChangeScreen : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChangeScreen)

    // Stores the password the operator must give: a salted hash of it, or
    // an empty field for none.
    void SetPassword(std::string_view plain);
    // Replaces a legacy plain-text password by its hash; a hash or an empty
    // field stays as it is.
    void HashClearPassword();
    // True when the screen may change on this typed text: no password is set,
    // or the text matches the stored hash or legacy plain text exactly.
    bool AcceptsPassword(std::string_view typed) const;

    std::string m_strScreenName;  // empty: none chosen
    std::string m_strPassword;    // empty: none; else a password hash or legacy plain text
};
