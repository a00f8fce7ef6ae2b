#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/CCardData.h"
#include "platform/CObject.h"

// Binding mask bits: the kinds of target the editor offers for a function.
enum : uint16_t {
    BIND_NONE = 0x0001,
    BIND_TRC = 0x0002,
    BIND_PIC = 0x0004,
    BIND_TRI = 0x0008,
    BIND_TRI_RECEIVERS = 0x0010,
    BIND_CHANNEL_CELL_CONTROL = 0x0020,
    BIND_LOCAL_POSITION = 0x0040,
    BIND_SELECTED_CHANNEL = 0x0080,
    BIND_PIC_AD = 0x0100,
    BIND_ALL_CHANNELS = 0x0200,
    BIND_QPL = 0x0400,
    BIND_ABOVE = 0x0800,
    BIND_ASSIGNABLE = 0x1000,
    BIND_QTI = 0x2000,
    BIND_NOT_BOUND = 0x4000,
};

// Base of every key-function class: which function a key performs (its
// function type id) and the target it is bound to. The binding mask is fixed
// per class; a stored mask is read and dropped, so a file cannot widen the
// targets a function may be bound to.
//
// Block as written (version 3, 24 bytes): DWORD 3, WORD mask, WORD sub-index,
// WORD binding kind, WORD assignable channel, WORD type id, card block.
// Version 2 lacks the sub-index (set to 0); version 1 also lacks the
// assignable channel (set to 0; the sub-index keeps its value); any other
// version reads only the card block.
class CData : public CObject {
    DECLARE_SERIAL_CLASS(CData)
public:
    // A plain function object: type id 0, mask 0x4000.
    CData();
    CData(uint16_t functionTypeId, const CData* source, uint16_t bindingMask);
    CData(const CData&) = delete;
    CData& operator=(const CData&) = delete;

    // A new object of this object's own class with equal fields.
    virtual std::unique_ptr<CData> Clone() const;
    // Copies the six base fields; nothing when `other` is this object.
    CData& CopyFrom(const CData& other);

    void Serialize(CArchive& ar) override;

    // Whether `other` is of the same class with equal base fields and equal
    // own fields.
    virtual bool IsEqual(const CData& other) const;
    // The number of the class's own fields (none for a class without any).
    virtual size_t OwnFieldCount() const { return 0; }
    // Gives own field `index` (counted in archive order) a value other than
    // the one it holds; false past the last field. The checks that every
    // field of every class is copied, stored, loaded and compared use it.
    virtual bool ChangeOwnField(size_t /*index*/) { return false; }

    uint16_t FunctionTypeId() const { return m_wFunctionTypeId; }

    // The binding kind a chosen card of this type code gives.
    static uint16_t BindingKindForCardType(int32_t cardType);
    // False when the binding kind ties the function to a card or an
    // assignable channel of a kind the class's mask does not offer. The
    // editor offers only what the mask allows, but a screen file can hold
    // any kind, and a handler bound to a card it was not made for would take
    // that card's status for its own. The other kinds are always possible.
    bool HasPossibleBinding() const;

    uint16_t m_wBindingMask;
    uint16_t m_wBindingKind = BIND_NOT_BOUND;
    uint16_t m_wAssignableChannel = 0;
    CCardData m_card;
    uint16_t m_wSubIndex = 0;
    uint16_t m_wFunctionTypeId;

protected:
    // The base block alone (what CData::Serialize writes and reads).
    void SerializeBase(CArchive& ar);
    // The whole block of a class without fields of its own: DWORD 1, then the
    // base block; the version is read and ignored.
    void SerializeWithoutOwnFields(CArchive& ar);
};

// Declares a key-function class that has no fields of its own.
#define DECLARE_PLAIN_FUNCTION_CLASS(className)                \
    class className : public CData {                           \
        DECLARE_SERIAL_CLASS(className)                        \
    public:                                                    \
        explicit className(const className* source = nullptr); \
        std::unique_ptr<CData> Clone() const override;         \
        className& CopyFrom(const className& other);           \
        void Serialize(CArchive& ar) override;                 \
    };

#define IMPLEMENT_PLAIN_FUNCTION_CLASS(className, typeId, mask)                    \
    IMPLEMENT_SERIAL_CLASS(className, CData, 0)                                    \
    className::className(const className* source) : CData(typeId, source, mask) {} \
    std::unique_ptr<CData> className::Clone() const {                              \
        return std::make_unique<className>(this);                                  \
    }                                                                              \
    className& className::CopyFrom(const className& other) {                       \
        CData::CopyFrom(other);                                                    \
        return *this;                                                              \
    }                                                                              \
    void className::Serialize(CArchive& ar) {                                      \
        SerializeWithoutOwnFields(ar);                                             \
    }
