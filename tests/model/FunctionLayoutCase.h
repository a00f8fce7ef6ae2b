#pragma once

#include <cstdint>
#include <memory>

#include "model/CData.h"
#include "tests/support/CByteBuilder.h"

// A new key-function object created by its class name, or null when the
// name is not registered or not a key function.
std::unique_ptr<CData> NewFunction(const char* className);

// What a new object of a class stores: its version DWORD and own fields,
// followed by an unbound base block with the class's type id and mask.
struct FunctionLayoutCase {
    const char* className;
    uint16_t typeId;
    uint16_t mask;
    CByteBuilder ownBlock;
};

// Checks the case against the function type table, then creates the class
// by name and checks its type id, mask and stored bytes.
void ExpectNewObjectLayout(const FunctionLayoutCase& c);
