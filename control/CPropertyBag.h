#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/DispatchTypes.h"
#include "control/Lumox12TypeInfo.h"

// The named values a control saves its properties into and loads them from,
// in the order they were written. Each value keeps the type it was written
// as (short, long, colour, boolean, text, font).
class CPropertyBag {
public:
    struct Entry {
        std::string name;
        CTypeKind type;
        CDispValue value;
        bool operator==(const Entry&) const = default;
    };

    // Adds the value, or replaces the one of the same name (case-free) in place.
    void Write(std::string_view name, CTypeKind type, CDispValue value);
    // The value stored under the name when it has the type asked for; nothing
    // when it is missing or of another type.
    std::optional<CDispValue> Read(std::string_view name, CTypeKind type) const;
    void Remove(std::string_view name);

    const std::vector<Entry>& Entries() const { return m_entries; }
    bool operator==(const CPropertyBag&) const = default;

private:
    std::vector<Entry> m_entries;
};
