#pragma once

#include <span>

// The stored block of every key-function class with its base fields and
// every own field changed from its default (see AllFunctionClassesTest.cpp),
// as the classes stored it before their fields moved into field tables. A
// field left out of a class's table, or stored in another width or order,
// changes these bytes.
struct GoldenFunctionBlock {
    const char* className;
    const char* hex;
};

std::span<const GoldenFunctionBlock> GoldenFunctionBlocks();
