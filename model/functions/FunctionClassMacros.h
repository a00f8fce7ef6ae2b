#pragma once

#include <memory>
#include <span>

#include "model/CData.h"
#include "model/functions/FunctionFields.h"

// The members every key-function class with fields of its own shares: the
// constructor from a source object or null, Clone, CopyFrom, Serialize,
// IsEqual and the field walks. The class gives one table of its own fields
// (OwnFields, archive order) and its version rule; copying, comparing,
// storing and loading every layout all work from the table, so a field
// cannot be missed by one of them. The fields take their defaults from
// their member initialisers. Place the macro first in the class body.
#define DECLARE_KEY_FUNCTION_CLASS(className)                                    \
    DECLARE_SERIAL_CLASS(className)                                              \
public:                                                                          \
    explicit className(const className* source = nullptr);                       \
    className(const className&) = delete;                                        \
    className& operator=(const className&) = delete;                             \
    std::unique_ptr<CData> Clone() const override;                               \
    /* Copies the CData part, then the own fields. */                            \
    className& CopyFrom(const className& other);                                 \
    void Serialize(CArchive& ar) override;                                       \
    bool IsEqual(const CData& other) const override;                             \
    size_t OwnFieldCount() const override;                                       \
    bool ChangeOwnField(size_t index) override;                                  \
    /* The own fields in archive order. */                                       \
    static std::span<const CField<className>> OwnFields();                       \
    /* How a load picks the layout of the own fields from the stored version. */ \
    static const CVersionRule kVersionRule;                                      \
                                                                                 \
protected:                                                                       \
    /* The version DWORD, then the own fields in the layout it names. */         \
    void SerializeOwnFields(CArchive& ar);                                       \
                                                                                 \
public:

// Registers the class (schema 0) and defines the shared members from the
// class's function type id, binding mask, field table and version rule. The
// class writes its own Serialize.
#define IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(className, typeId, mask, fields, rule)              \
    IMPLEMENT_SERIAL_CLASS(className, CData, 0)                                                  \
    const CVersionRule className::kVersionRule = rule;                                           \
    std::span<const CField<className>> className::OwnFields() {                                  \
        return fields;                                                                           \
    }                                                                                            \
    className::className(const className* source) : CData(typeId, source, mask) {                \
        if (source != nullptr) {                                                                 \
            CopyFields<className>(*this, *source, OwnFields());                                  \
        }                                                                                        \
    }                                                                                            \
    std::unique_ptr<CData> className::Clone() const {                                            \
        return std::make_unique<className>(this);                                                \
    }                                                                                            \
    className& className::CopyFrom(const className& other) {                                     \
        if (&other != this) {                                                                    \
            CData::CopyFrom(other);                                                              \
            CopyFields<className>(*this, other, OwnFields());                                    \
        }                                                                                        \
        return *this;                                                                            \
    }                                                                                            \
    bool className::IsEqual(const CData& other) const {                                          \
        return CData::IsEqual(other) &&                                                          \
               FieldsEqual<className>(*this, static_cast<const className&>(other), OwnFields()); \
    }                                                                                            \
    size_t className::OwnFieldCount() const {                                                    \
        return MemberFieldCount<className>(OwnFields());                                         \
    }                                                                                            \
    bool className::ChangeOwnField(size_t index) {                                               \
        return ChangeMemberField<className>(*this, OwnFields(), index);                          \
    }                                                                                            \
    void className::SerializeOwnFields(CArchive& ar) {                                           \
        if (ar.IsStoring()) {                                                                    \
            ar << kVersionRule.written;                                                          \
            ExchangeFields<className>(ar, *this, OwnFields(), kVersionRule.written);             \
            return;                                                                              \
        }                                                                                        \
        uint32_t version = 0;                                                                    \
        ar >> version;                                                                           \
        const uint32_t layout = kVersionRule.LayoutOf(version);                                  \
        if (layout == kVersionRule.written || layout == 0) {                                     \
            ExchangeFields<className>(ar, *this, OwnFields(), layout);                           \
        } else {                                                                                 \
            const className defaults;                                                            \
            ExchangeFields<className>(ar, *this, OwnFields(), layout, &defaults);                \
        }                                                                                        \
    }

// As above, with the usual Serialize: the own fields, then the CData block.
#define IMPLEMENT_KEY_FUNCTION_CLASS(className, typeId, mask, fields, rule)     \
    IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(className, typeId, mask, fields, rule) \
    void className::Serialize(CArchive& ar) {                                   \
        SerializeOwnFields(ar);                                                 \
        SerializeBase(ar);                                                      \
    }
