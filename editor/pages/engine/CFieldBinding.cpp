/*
 * Forwards each typed access to the function that Of stored for the member's type; the functions
 * of the other types stay empty.
 */
#include "editor/pages/engine/CFieldBinding.h"

// Calling an empty std::function throws, so an unbound or differently typed binding answers
// nullopt here, and the setters answer false.
std::optional<int64_t> CFieldBinding::GetInteger(const CObject* object) const {
    return m_getInteger ? m_getInteger(object) : std::nullopt;
}

bool CFieldBinding::SetInteger(CObject* object, int64_t value) const {
    return m_setInteger ? m_setInteger(object, value) : false;
}

std::optional<double> CFieldBinding::GetReal(const CObject* object) const {
    return m_getReal ? m_getReal(object) : std::nullopt;
}

bool CFieldBinding::SetReal(CObject* object, double value) const {
    return m_setReal ? m_setReal(object, value) : false;
}

std::optional<std::string> CFieldBinding::GetText(const CObject* object) const {
    return m_getText ? m_getText(object) : std::nullopt;
}

bool CFieldBinding::SetText(CObject* object, const std::string& value) const {
    return m_setText ? m_setText(object, value) : false;
}
