#pragma once

#include "model/functions/FunctionArchive.h"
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

#define IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(className, typeId, mask, member) \
    IMPLEMENT_KEY_FUNCTION_CLASS(className, typeId, mask)                   \
    void className::CopyOwnFields(const className& other) {                 \
        member = other.member;                                              \
    }                                                                       \
    void className::Serialize(CArchive& ar) {                               \
        ExchangeVersion(ar, 1);                                             \
        Exchange(ar, member);                                               \
        SerializeBase(ar);                                                  \
    }
