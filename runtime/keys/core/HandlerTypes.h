#pragma once

#include <cstdint>
#include <memory>
#include <span>

class CKeyPressHndlr;

// A function type whose key handler has a class of its own: the class's
// name (the name it is registered under for creation by name) and the name
// of the handler class it derives from.
struct HandlerTypeInfo {
    uint16_t id;
    const char* handlerClass;
    const char* handlerBase;
};

// Every function type with a handler class of its own, ascending by id.
std::span<const HandlerTypeInfo> HandlerTypes();
// The name of the handler class of a function type; null for a type that
// gets a plain CKeyPressHndlr.
const char* HandlerClassName(uint16_t functionTypeId);
// A new handler of the function type's class, created by name, with nothing
// attached. A type without a class of its own, or whose class is not
// registered, gets a plain CKeyPressHndlr.
std::unique_ptr<CKeyPressHndlr> NewHandlerOfType(uint16_t functionTypeId);
