#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/CArchive.h"
#include "platform/CTime.h"

// The settings records of the card definitions are long lists of plain
// fields, each archived in a fixed width and added to the format in some
// version. A card class describes its fields once, in archive order, in a
// table of CCardField entries; storing, loading (with the defaults of the
// fields an older version lacks), defaults and copying all work from it.

// Archive width of a field.
enum class ECardFieldWidth : uint8_t {
    byte8,    // low 8 bits of an integer, zero-extended on load
    word16,   // low 16 bits of an integer, zero-extended on load (a 16-bit field keeps its bits)
    dword32,  // a 32-bit integer
    real32,   // a 32-bit IEEE float
    text,     // an archive string
    time,     // a time stamp as 32-bit seconds (no default: set by the constructor)
};

template <class T>
struct CCardField {
    std::variant<int32_t T::*, int16_t T::*, float T::*, std::string T::*, CTime T::*> member;
    ECardFieldWidth width;
    double numberDefault;
    const char* textDefault;
    // First version of the record that stores the field; 1 = always stored.
    uint32_t firstVersion;
    // A setting is copied when one card's settings are copied to another;
    // names, comments and redundancy are not.
    bool isSetting;
};

template <class T, class M>
CCardField<T> CardByte(M T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, ECardFieldWidth::byte8, def, "", version, setting};
}
template <class T, class M>
CCardField<T> CardWord(M T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, ECardFieldWidth::word16, def, "", version, setting};
}
template <class T>
CCardField<T> CardDWord(int32_t T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, ECardFieldWidth::dword32, def, "", version, setting};
}
template <class T>
CCardField<T> CardReal(float T::*member, double def, uint32_t version = 1, bool setting = true) {
    return {member, ECardFieldWidth::real32, def, "", version, setting};
}
template <class T>
CCardField<T> CardText(std::string T::*member, const char* def = "", uint32_t version = 1,
                       bool setting = true) {
    return {member, ECardFieldWidth::text, 0.0, def, version, setting};
}
template <class T>
CCardField<T> CardTime(CTime T::*member, bool setting = true) {
    return {member, ECardFieldWidth::time, 0.0, "", 1, setting};
}

namespace card_fields_detail {

template <class I>
void StoreInteger(CArchive& ar, I value, ECardFieldWidth width) {
    switch (width) {
        case ECardFieldWidth::byte8:
            ar << static_cast<uint8_t>(value);
            break;
        case ECardFieldWidth::word16:
            ar << static_cast<uint16_t>(value);
            break;
        default:
            ar << static_cast<int32_t>(value);
            break;
    }
}

template <class I>
I LoadInteger(CArchive& ar, ECardFieldWidth width) {
    switch (width) {
        case ECardFieldWidth::byte8: {
            uint8_t v = 0;
            ar >> v;
            return static_cast<I>(v);
        }
        case ECardFieldWidth::word16: {
            uint16_t v = 0;
            ar >> v;
            return static_cast<I>(v);
        }
        default: {
            int32_t v = 0;
            ar >> v;
            return static_cast<I>(v);
        }
    }
}

}  // namespace card_fields_detail

template <class T>
void StoreCardFields(CArchive& ar, const T& obj, std::span<const CCardField<T>> fields) {
    for (const auto& field : fields) {
        std::visit(
            [&](auto member) {
                using M = std::remove_cvref_t<decltype(obj.*member)>;
                if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, int16_t>) {
                    card_fields_detail::StoreInteger(ar, obj.*member, field.width);
                } else {
                    ar << obj.*member;
                }
            },
            field.member);
    }
}

template <class T>
void SetCardFieldDefault(T& obj, const CCardField<T>& field) {
    std::visit(
        [&](auto member) {
            using M = std::remove_cvref_t<decltype(obj.*member)>;
            if constexpr (std::is_same_v<M, std::string>) {
                obj.*member = field.textDefault;
            } else if constexpr (!std::is_same_v<M, CTime>) {
                obj.*member = static_cast<M>(field.numberDefault);
            }
        },
        field.member);
}

// Reads the fields a record of this version holds; the others get their
// defaults. A version above the current one reads every field.
template <class T>
void LoadCardFields(CArchive& ar, T& obj, std::span<const CCardField<T>> fields, uint32_t version) {
    for (const auto& field : fields) {
        if (field.firstVersion > 1 && version < field.firstVersion) {
            SetCardFieldDefault(obj, field);
            continue;
        }
        std::visit(
            [&](auto member) {
                using M = std::remove_cvref_t<decltype(obj.*member)>;
                if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, int16_t>) {
                    obj.*member = card_fields_detail::LoadInteger<M>(ar, field.width);
                } else {
                    ar >> obj.*member;
                }
            },
            field.member);
    }
}

// Every field (time stamps excepted) to its default.
template <class T>
void SetCardFieldDefaults(T& obj, std::span<const CCardField<T>> fields) {
    for (const auto& field : fields) {
        SetCardFieldDefault(obj, field);
    }
}

template <class T>
void CopyCardFields(T& dst, const T& src, std::span<const CCardField<T>> fields, bool settingsOnly) {
    for (const auto& field : fields) {
        if (settingsOnly && !field.isSetting) {
            continue;
        }
        std::visit([&](auto member) { dst.*member = src.*member; }, field.member);
    }
}
