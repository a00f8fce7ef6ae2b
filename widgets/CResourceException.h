#pragma once

#include <string>

#include "platform/Exceptions.h"

// A resource of the program (a named bitmap) is missing: a fault of the
// program's build, never of the operator's data.
class CResourceException : public CException {
public:
    explicit CResourceException(const std::string& name) : CException("missing resource " + name) {}
};
