#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "model/FieldTable.h"
#include "platform/CObject.h"

// A page control's hold on one member of the object it edits. The member is
// named by its pointer and found in its class's field table, whose archive
// width says what the page may write: a WORD takes 0 to 65535 whatever the
// member's C++ type, a 32-bit member its own range, a float or double a
// number, a text a text. The binding reads and writes through the object's
// own class and does nothing to an object of another class.
class CFieldBinding {
public:
    enum class EValue : uint8_t { none, integer, real, text };

    CFieldBinding() = default;

    // A member of T's own field table (T::OwnFields()); a class without one
    // (a paging format, a tone step) by the member's own C++ width.
    template <class T, class M>
    static CFieldBinding Of(M T::*member) {
        if constexpr (requires { T::OwnFields(); }) {
            return Of<T, M>(member, T::OwnFields());
        } else {
            return Of<T, M>(member, std::span<const CField<T>>());
        }
    }
    // A member of any field table of T (a card definition's, say).
    template <class T, class M>
    static CFieldBinding Of(M T::*member, std::span<const CField<T>> table);

    bool IsBound() const { return m_value != EValue::none; }
    EValue Value() const { return m_value; }
    EFieldWidth Width() const { return m_width; }
    // The range the member's width can hold (integers only).
    int64_t Lowest() const { return m_lowest; }
    int64_t Highest() const { return m_highest; }
    // Whether the member is a float (a real that is not a double).
    bool IsFloat() const { return m_bFloat; }

    std::optional<int64_t> GetInteger(const CObject* object) const;
    // Stores the value cut to the width (-1 in a WORD is 65535).
    bool SetInteger(CObject* object, int64_t value) const;
    std::optional<double> GetReal(const CObject* object) const;
    bool SetReal(CObject* object, double value) const;
    std::optional<std::string> GetText(const CObject* object) const;
    bool SetText(CObject* object, const std::string& value) const;

private:
    EValue m_value = EValue::none;
    EFieldWidth m_width = EFieldWidth::dword32;
    int64_t m_lowest = 0;
    int64_t m_highest = 0;
    bool m_bFloat = false;
    std::function<std::optional<int64_t>(const CObject*)> m_getInteger;
    std::function<bool(CObject*, int64_t)> m_setInteger;
    std::function<std::optional<double>(const CObject*)> m_getReal;
    std::function<bool(CObject*, double)> m_setReal;
    std::function<std::optional<std::string>(const CObject*)> m_getText;
    std::function<bool(CObject*, const std::string&)> m_setText;
};

template <class T, class M>
CFieldBinding CFieldBinding::Of(M T::*member, std::span<const CField<T>> table) {
    CFieldBinding binding;
    binding.m_width = ArchiveWidthOf<M>();
    for (const auto& field : table) {
        if (const auto* held = std::get_if<M T::*>(&field.member); held != nullptr && *held == member) {
            binding.m_width = field.width;
            break;
        }
    }
    if constexpr (std::is_integral_v<M>) {
        binding.m_value = EValue::integer;
        if (binding.m_width == EFieldWidth::word16 && !std::is_same_v<M, int16_t>) {
            binding.m_lowest = 0;
            binding.m_highest = 0xFFFF;
        } else if (binding.m_width == EFieldWidth::byte8) {
            binding.m_lowest = 0;
            binding.m_highest = 0xFF;
        } else {
            binding.m_lowest = std::numeric_limits<M>::min();
            binding.m_highest = std::numeric_limits<M>::max();
        }
        binding.m_getInteger = [member](const CObject* object) -> std::optional<int64_t> {
            const auto* typed = dynamic_cast<const T*>(object);
            return typed != nullptr ? std::optional<int64_t>(static_cast<int64_t>(typed->*member))
                                    : std::nullopt;
        };
        const EFieldWidth width = binding.m_width;
        binding.m_setInteger = [member, width](CObject* object, int64_t value) {
            auto* typed = dynamic_cast<T*>(object);
            if (typed == nullptr) {
                return false;
            }
            if (width == EFieldWidth::word16) {
                value = static_cast<uint16_t>(value);
            } else if (width == EFieldWidth::byte8) {
                value = static_cast<uint8_t>(value);
            }
            typed->*member = static_cast<M>(value);
            return true;
        };
    } else if constexpr (std::is_floating_point_v<M>) {
        binding.m_value = EValue::real;
        binding.m_bFloat = std::is_same_v<M, float>;
        binding.m_getReal = [member](const CObject* object) -> std::optional<double> {
            const auto* typed = dynamic_cast<const T*>(object);
            return typed != nullptr ? std::optional<double>(static_cast<double>(typed->*member))
                                    : std::nullopt;
        };
        binding.m_setReal = [member](CObject* object, double value) {
            auto* typed = dynamic_cast<T*>(object);
            if (typed == nullptr) {
                return false;
            }
            typed->*member = static_cast<M>(value);
            return true;
        };
    } else {
        static_assert(std::is_same_v<M, std::string>, "a page binds integers, numbers and texts");
        binding.m_value = EValue::text;
        binding.m_getText = [member](const CObject* object) -> std::optional<std::string> {
            const auto* typed = dynamic_cast<const T*>(object);
            return typed != nullptr ? std::optional<std::string>(typed->*member) : std::nullopt;
        };
        binding.m_setText = [member](CObject* object, const std::string& value) {
            auto* typed = dynamic_cast<T*>(object);
            if (typed == nullptr) {
                return false;
            }
            typed->*member = value;
            return true;
        };
    }
    return binding;
}
