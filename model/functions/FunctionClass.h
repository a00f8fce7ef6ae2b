#pragma once

#include <memory>

#include "model/CData.h"

// The members every key-function class with fields of its own declares:
// creation by name, the constructor from a source object (a copy of it, or
// the defaults when null), Clone, the copy of the base and own fields, and
// Serialize.
#define DECLARE_FUNCTION_CLASS(className)                  \
    DECLARE_SERIAL_CLASS(className)                        \
public:                                                    \
    explicit className(const className* source = nullptr); \
    std::unique_ptr<CData> Clone() const override;         \
    className& CopyFrom(const className& other);           \
    void Serialize(CArchive& ar) override;

// Registers the class under its name (schema 0) and defines its constructor
// and Clone. The own fields take their defaults from their member
// initialisers; with a source they are copied by the class's CopyFrom.
#define IMPLEMENT_FUNCTION_CLASS(className, typeId, mask)                         \
    IMPLEMENT_SERIAL_CLASS(className, CData, 0)                                   \
    className::className(const className* source) : CData(typeId, source, mask) { \
        if (source != nullptr) {                                                  \
            CopyFrom(*source);                                                    \
        }                                                                         \
    }                                                                             \
    std::unique_ptr<CData> className::Clone() const {                             \
        return std::make_unique<className>(this);                                 \
    }
