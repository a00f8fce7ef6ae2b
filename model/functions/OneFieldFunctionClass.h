#pragma once

#include "model/functions/FunctionClassMacros.h"

// Declares a key-function class whose only field of its own is one DWORD or
// one string, archived as DWORD version 1 (read and ignored on load), the
// field, then the CData block.
#define DECLARE_ONE_FIELD_FUNCTION_CLASS(className, fieldType, member, defaultValue) \
    class className : public CData {                                                 \
        DECLARE_KEY_FUNCTION_CLASS(className)                                        \
                                                                                     \
        fieldType member = defaultValue;                                             \
    };

#define IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(className, typeId, mask, member)                                  \
    namespace {                                                                                              \
    const CField<className> k##className##Fields[] = {OwnField(&className::member)};                         \
    }                                                                                                        \
    IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(className, typeId, mask, k##className##Fields, UncheckedVersion(1)) \
    void className::Serialize(CArchive& ar) {                                                                \
        ExchangeVersion(ar, 1);                                                                              \
        Exchange(ar, member);                                                                                \
        SerializeBase(ar);                                                                                   \
    }
