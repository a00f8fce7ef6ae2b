#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"
#include "platform/CArchive.h"

// Declares a key-function class whose only field of its own is one DWORD or
// one string, archived as DWORD version 1 (read and ignored on load), the
// field, then the CData block.
#define DECLARE_ONE_FIELD_FUNCTION_CLASS(className, fieldType, member) \
    class className : public CData {                                   \
        DECLARE_SERIAL_CLASS(className)                                \
    public:                                                            \
        explicit className(const className* source = nullptr);         \
        std::unique_ptr<CData> Clone() const override;                 \
        className& CopyFrom(const className& other);                   \
        void Serialize(CArchive& ar) override;                         \
                                                                       \
        fieldType member;                                              \
    };

#define IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(className, typeId, mask, member, defaultValue)               \
    IMPLEMENT_SERIAL_CLASS(className, CData, 0)                                                         \
    className::className(const className* source) : CData(typeId, source, mask), member(defaultValue) { \
        if (source != nullptr) {                                                                        \
            member = source->member;                                                                    \
        }                                                                                               \
    }                                                                                                   \
    std::unique_ptr<CData> className::Clone() const {                                                   \
        return std::make_unique<className>(this);                                                       \
    }                                                                                                   \
    className& className::CopyFrom(const className& other) {                                            \
        if (&other != this) {                                                                           \
            CData::CopyFrom(other);                                                                     \
            member = other.member;                                                                      \
        }                                                                                               \
        return *this;                                                                                   \
    }                                                                                                   \
    void className::Serialize(CArchive& ar) {                                                           \
        if (ar.IsStoring()) {                                                                           \
            ar << static_cast<uint32_t>(1) << member;                                                   \
        } else {                                                                                        \
            uint32_t version = 0;                                                                       \
            ar >> version >> member;                                                                    \
        }                                                                                               \
        SerializeBase(ar);                                                                              \
    }
