/*
 * Keeps typed values in a vector that is searched from the front, comparing names without regard
 * to case. Write replaces a match instead of adding a second, so a name has at most one entry.
 */
#include "control/CPropertyBag.h"

#include <utility>

#include "platform/Cp1252Case.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return EqualNoCaseCp1252(a, b);
}

}  // namespace

void CPropertyBag::Write(std::string_view name, CTypeKind type, CDispValue value) {
    for (Entry& e : m_entries) {
        if (SameName(e.name, name)) {
            // The entry keeps its place and the spelling of its first write.
            e.type = type;
            e.value = std::move(value);
            return;
        }
    }
    m_entries.push_back({std::string(name), type, std::move(value)});
}

std::optional<CDispValue> CPropertyBag::Read(std::string_view name, CTypeKind type) const {
    for (const Entry& e : m_entries) {
        if (SameName(e.name, name)) {
            // Nothing is converted: a value written as Short but asked for as Long reads as
            // missing.
            if (e.type != type) {
                return std::nullopt;
            }
            return e.value;
        }
    }
    return std::nullopt;
}

void CPropertyBag::Remove(std::string_view name) {
    std::erase_if(m_entries, [&](const Entry& e) { return SameName(e.name, name); });
}
