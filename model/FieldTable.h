#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "model/CCardData.h"
#include "platform/CArchive.h"
#include "platform/CTime.h"

// Field tables. A persistent class whose own block is a list of fields in a
// fixed order describes those fields once, in archive order, in a table of
// CField entries: storing, loading every older layout (a field absent from a
// layout gets its default), copying, comparing and defaults all walk the same
// table, so a field cannot be stored but not copied, or copied but not
// compared. The card definitions and the key-function classes use it.

// Archive width of a field.
enum class EFieldWidth : uint8_t {
    byte8,    // low 8 bits of an integer, zero-extended on load
    word16,   // low 16 bits of an integer, zero-extended on load (a 16-bit field keeps its bits)
    dword32,  // a 32-bit integer
    real32,   // a 32-bit IEEE float
    real64,   // a 64-bit IEEE double
    text,     // an archive string
    time,     // a time stamp as 32-bit seconds (no table default: set by the constructor)
    nested,   // a card reference block, or a member with operations of its own (CFieldOps)
};

// The last version a field is held by when it was never retired.
inline constexpr uint32_t kFieldNeverRetired = std::numeric_limits<uint32_t>::max();

// The operations of a member that is not a plain value: an embedded record,
// an owned object or an owned list.
template <class T>
struct CFieldOps {
    void (*exchange)(CArchive& ar, T& obj);
    void (*copy)(T& dst, const T& src);
    bool (*equal)(const T& a, const T& b);
    // Gives the member a value other than the one it holds.
    void (*change)(T& obj);
};

template <class T>
struct CField {
    // The member; none for a retired field that older layouts hold and a
    // load reads and drops (in its width).
    std::variant<std::monostate, int32_t T::*, int16_t T::*, uint16_t T::*, uint32_t T::*, float T::*,
                 double T::*, std::string T::*, CTime T::*, CCardData T::*, const CFieldOps<T>*>
        member;
    EFieldWidth width;
    // Defaults of a table that gives its own (the card definitions); a table
    // loaded with a default object takes the defaults from it instead.
    double numberDefault;
    const char* textDefault;
    // First layout version that holds the field; 0 = every layout, an
    // unknown one included.
    uint32_t firstVersion;
    // A setting is copied when one card's settings are copied to another;
    // names, comments and redundancy are not.
    bool isSetting;
    // Last layout version that holds the field.
    uint32_t lastVersion = kFieldNeverRetired;
    // A load of a layout without the field leaves it as it is instead of
    // setting its default.
    bool keptWhenAbsent = false;

    // The same field, kept as it is by a load of a layout without it.
    CField KeptWhenAbsent() const {
        CField kept = *this;
        kept.keptWhenAbsent = true;
        return kept;
    }

    bool HasMember() const { return member.index() != 0; }
    // Whether a block of this layout holds the field. Layout 0 is a block
    // of a version the loader does not know: it holds only the fields of
    // every layout.
    bool IsIn(uint32_t layout) const {
        if (firstVersion == 0) {
            return true;
        }
        return layout != 0 && layout >= firstVersion && layout <= lastVersion;
    }
};

namespace field_table_detail {

template <class I>
void StoreInteger(CArchive& ar, I value, EFieldWidth width) {
    switch (width) {
        case EFieldWidth::byte8:
            ar << static_cast<uint8_t>(value);
            break;
        case EFieldWidth::word16:
            ar << static_cast<uint16_t>(value);
            break;
        default:
            ar << static_cast<uint32_t>(value);
            break;
    }
}

template <class I>
I LoadInteger(CArchive& ar, EFieldWidth width) {
    switch (width) {
        case EFieldWidth::byte8: {
            uint8_t v = 0;
            ar >> v;
            return static_cast<I>(v);
        }
        case EFieldWidth::word16: {
            uint16_t v = 0;
            ar >> v;
            return static_cast<I>(v);
        }
        default: {
            uint32_t v = 0;
            ar >> v;
            return static_cast<I>(v);
        }
    }
}

template <class M>
inline constexpr bool kIsInteger = std::is_same_v<M, int32_t> || std::is_same_v<M, int16_t> ||
                                   std::is_same_v<M, uint16_t> || std::is_same_v<M, uint32_t>;

// A retired field: a load reads and drops it; a store writes a zero of its width.
inline void ExchangeRetired(CArchive& ar, EFieldWidth width) {
    switch (width) {
        case EFieldWidth::text:
            if (ar.IsStoring()) {
                ar << std::string();
            } else {
                ar.ReadString();
            }
            break;
        case EFieldWidth::real64: {
            double v = 0.0;
            ar.IsStoring() ? ar << v : ar >> v;
            break;
        }
        default:
            if (ar.IsStoring()) {
                StoreInteger<uint32_t>(ar, 0, width);
            } else {
                LoadInteger<uint32_t>(ar, width);
            }
            break;
    }
}

}  // namespace field_table_detail

// Stores or loads one field.
template <class T>
void ExchangeField(CArchive& ar, T& obj, const CField<T>& field) {
    std::visit(
        [&](auto member) {
            using P = decltype(member);
            if constexpr (std::is_same_v<P, std::monostate>) {
                field_table_detail::ExchangeRetired(ar, field.width);
            } else if constexpr (std::is_same_v<P, const CFieldOps<T>*>) {
                member->exchange(ar, obj);
            } else {
                using M = std::remove_cvref_t<decltype(obj.*member)>;
                if constexpr (std::is_same_v<M, CCardData>) {
                    (obj.*member).Serialize(ar);
                } else if constexpr (field_table_detail::kIsInteger<M>) {
                    if (ar.IsStoring()) {
                        field_table_detail::StoreInteger(ar, obj.*member, field.width);
                    } else {
                        obj.*member = field_table_detail::LoadInteger<M>(ar, field.width);
                    }
                } else if (ar.IsStoring()) {
                    ar << obj.*member;
                } else {
                    ar >> obj.*member;
                }
            }
        },
        field.member);
}

// Copies one field from `src` to `dst`; a retired field holds nothing.
template <class T>
void CopyField(T& dst, const T& src, const CField<T>& field) {
    std::visit(
        [&](auto member) {
            using P = decltype(member);
            if constexpr (std::is_same_v<P, std::monostate>) {
                return;
            } else if constexpr (std::is_same_v<P, const CFieldOps<T>*>) {
                member->copy(dst, src);
            } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(dst.*member)>, CCardData>) {
                (dst.*member).CopyFrom(src.*member);
            } else {
                dst.*member = src.*member;
            }
        },
        field.member);
}

// The field's default: taken from `defaults` when given, else the table's.
template <class T>
void SetFieldDefault(T& obj, const CField<T>& field, const T* defaults) {
    if (defaults != nullptr) {
        CopyField(obj, *defaults, field);
        return;
    }
    std::visit(
        [&](auto member) {
            using P = decltype(member);
            if constexpr (!std::is_same_v<P, std::monostate> && !std::is_same_v<P, const CFieldOps<T>*>) {
                using M = std::remove_cvref_t<decltype(obj.*member)>;
                if constexpr (std::is_same_v<M, std::string>) {
                    obj.*member = field.textDefault;
                } else if constexpr (std::is_arithmetic_v<M>) {
                    obj.*member = static_cast<M>(field.numberDefault);
                }
            }
        },
        field.member);
}

// Stores the fields of a block of layout `layout`, or loads them: a field
// the layout lacks gets its default, unless it is kept when absent or the
// layout is unknown (0), which leaves every such field as it is.
template <class T>
void ExchangeFields(CArchive& ar, T& obj, std::span<const CField<T>> fields, uint32_t layout,
                    const T* defaults = nullptr) {
    for (const auto& field : fields) {
        if (field.IsIn(layout)) {
            ExchangeField(ar, obj, field);
        } else if (ar.IsLoading() && layout != 0 && !field.keptWhenAbsent) {
            SetFieldDefault(obj, field, defaults);
        }
    }
}

// A record whose block is a DWORD version 1 (read and not compared), then
// its fields.
template <class T>
void ExchangeVersionOneRecord(CArchive& ar, T& obj, std::span<const CField<T>> fields) {
    uint32_t version = 1;
    if (ar.IsStoring()) {
        ar << version;
    } else {
        ar >> version;
    }
    ExchangeFields(ar, obj, fields, 1);
}

// Every field (time stamps excepted) to the table's default.
template <class T>
void SetFieldDefaults(T& obj, std::span<const CField<T>> fields) {
    for (const auto& field : fields) {
        SetFieldDefault(obj, field, static_cast<const T*>(nullptr));
    }
}

template <class T>
void CopyFields(T& dst, const T& src, std::span<const CField<T>> fields, bool settingsOnly = false) {
    for (const auto& field : fields) {
        if (!settingsOnly || field.isSetting) {
            CopyField(dst, src, field);
        }
    }
}

template <class T>
bool FieldsEqual(const T& a, const T& b, std::span<const CField<T>> fields) {
    for (const auto& field : fields) {
        const bool equal = std::visit(
            [&](auto member) {
                using P = decltype(member);
                if constexpr (std::is_same_v<P, std::monostate>) {
                    return true;
                } else if constexpr (std::is_same_v<P, const CFieldOps<T>*>) {
                    return member->equal(a, b);
                } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(a.*member)>, CCardData>) {
                    return (a.*member).IsEqual(b.*member) != 0;
                } else {
                    return a.*member == b.*member;
                }
            },
            field.member);
        if (!equal) {
            return false;
        }
    }
    return true;
}

// The number of fields with a member (retired fields have none).
template <class T>
size_t MemberFieldCount(std::span<const CField<T>> fields) {
    size_t count = 0;
    for (const auto& field : fields) {
        count += field.HasMember() ? 1 : 0;
    }
    return count;
}

// Gives the field a value other than the one it holds, one its archive
// width keeps: the checks that every field is copied, stored, loaded and
// compared use it.
template <class T>
void ChangeField(T& obj, const CField<T>& field) {
    std::visit(
        [&](auto member) {
            using P = decltype(member);
            if constexpr (std::is_same_v<P, std::monostate>) {
                return;
            } else if constexpr (std::is_same_v<P, const CFieldOps<T>*>) {
                member->change(obj);
            } else {
                using M = std::remove_cvref_t<decltype(obj.*member)>;
                M& value = obj.*member;
                if constexpr (std::is_same_v<M, CCardData>) {
                    value.m_nCardType = (value.m_nCardType + 1) & 0xFFFF;
                    ++value.m_wCage;
                    ++value.m_wSlot;
                } else if constexpr (field_table_detail::kIsInteger<M>) {
                    const auto next = static_cast<uint32_t>(value) + 1U;
                    if (field.width == EFieldWidth::byte8) {
                        value = static_cast<M>(next & 0xFFU);
                    } else if (field.width == EFieldWidth::word16) {
                        value = static_cast<M>(next & 0xFFFFU);
                    } else {
                        value = static_cast<M>(next);
                    }
                } else if constexpr (std::is_floating_point_v<M>) {
                    value += static_cast<M>(1.25);
                } else if constexpr (std::is_same_v<M, std::string>) {
                    value += 'x';
                } else if constexpr (std::is_same_v<M, CTime>) {
                    value = CTime(value.GetTime() + 1);
                }
            }
        },
        field.member);
}

// ChangeField of the index-th field that has a member; false past the end.
template <class T>
bool ChangeMemberField(T& obj, std::span<const CField<T>> fields, size_t index) {
    for (const auto& field : fields) {
        if (!field.HasMember()) {
            continue;
        }
        if (index == 0) {
            ChangeField(obj, field);
            return true;
        }
        --index;
    }
    return false;
}

// Builders of the entries of a table whose defaults come from a new object
// (the member initialisers) rather than from the table.

template <class M>
constexpr EFieldWidth ArchiveWidthOf() {
    if constexpr (std::is_same_v<M, int32_t> || std::is_same_v<M, uint32_t>) {
        return EFieldWidth::dword32;
    } else if constexpr (std::is_same_v<M, int16_t> || std::is_same_v<M, uint16_t>) {
        return EFieldWidth::word16;
    } else if constexpr (std::is_same_v<M, float>) {
        return EFieldWidth::real32;
    } else if constexpr (std::is_same_v<M, double>) {
        return EFieldWidth::real64;
    } else if constexpr (std::is_same_v<M, std::string>) {
        return EFieldWidth::text;
    } else {
        static_assert(std::is_same_v<M, CCardData>, "no archive width for this member type");
        return EFieldWidth::nested;
    }
}

// A member archived in its own width, held by the layouts first to last.
template <class T, class M>
CField<T> OwnField(M T::*member, uint32_t first = 1, uint32_t last = kFieldNeverRetired) {
    return {member, ArchiveWidthOf<M>(), 0.0, "", first, true, last};
}
// A 32-bit member archived as a WORD.
template <class T>
CField<T> OwnWordField(int32_t T::*member, uint32_t first = 1, uint32_t last = kFieldNeverRetired) {
    return {member, EFieldWidth::word16, 0.0, "", first, true, last};
}
// A 32-bit member archived as a BYTE.
template <class T>
CField<T> OwnByteField(int32_t T::*member, uint32_t first = 1, uint32_t last = kFieldNeverRetired) {
    return {member, EFieldWidth::byte8, 0.0, "", first, true, last};
}
// A member with operations of its own (an embedded record, owned objects).
template <class T>
CField<T> OwnField(const CFieldOps<T>& ops, uint32_t first = 1, uint32_t last = kFieldNeverRetired) {
    return {&ops, EFieldWidth::nested, 0.0, "", first, true, last};
}
// A retired field that the layouts first to last hold: read and dropped.
template <class T>
CField<T> RetiredField(EFieldWidth width, uint32_t first, uint32_t last) {
    return {std::monostate{}, width, 0.0, "", first, true, last};
}
