#pragma once

#include <memory>

#include "model/CData.h"

// The members every key-function class with fields of its own shares: the
// constructor from a source object or null, Clone, CopyFrom and Serialize.
// The class writes CopyOwnFields (its own fields, deep copies of what it
// owns) and Serialize; the fields take their defaults from their member
// initialisers. Place the macro first in the class body.
#define DECLARE_KEY_FUNCTION_CLASS(className)              \
    DECLARE_SERIAL_CLASS(className)                        \
public:                                                    \
    explicit className(const className* source = nullptr); \
    className(const className&) = delete;                  \
    className& operator=(const className&) = delete;       \
    std::unique_ptr<CData> Clone() const override;         \
    /* Copies the CData part, then the own fields. */      \
    className& CopyFrom(const className& other);           \
    void Serialize(CArchive& ar) override;                 \
                                                           \
private:                                                   \
    void CopyOwnFields(const className& other);            \
                                                           \
public:

// Registers the class (schema 0) and defines the shared members with the
// class's function type id and binding mask.
#define IMPLEMENT_KEY_FUNCTION_CLASS(className, typeId, mask)                     \
    IMPLEMENT_SERIAL_CLASS(className, CData, 0)                                   \
    className::className(const className* source) : CData(typeId, source, mask) { \
        if (source != nullptr) {                                                  \
            CopyOwnFields(*source);                                               \
        }                                                                         \
    }                                                                             \
    std::unique_ptr<CData> className::Clone() const {                             \
        return std::make_unique<className>(this);                                 \
    }                                                                             \
    className& className::CopyFrom(const className& other) {                      \
        if (&other != this) {                                                     \
            CData::CopyFrom(other);                                               \
            CopyOwnFields(other);                                                 \
        }                                                                         \
        return *this;                                                             \
    }
