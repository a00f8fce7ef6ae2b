/*
 * Owns a macro's steps and replaces them as a whole, by copy or by load. Both paths build the new
 * list in a local vector first, then call DeleteAll and move the list in.
 */
#include "model/COpfnMacroArray.h"

#include "model/functions/FunctionArchive.h"

// Built on the framework's object array, but its class record names CObject
// as the base.
IMPLEMENT_SERIAL_CLASS(COpfnMacroArray, CObject, 0)

void COpfnMacroArray::DeleteAll() {
    m_steps.clear();
}

COpfnMacroArray& COpfnMacroArray::CopyFrom(const COpfnMacroArray& other) {
    if (&other == this) {
        return *this;
    }
    std::vector<std::unique_ptr<COpfnMacro>> steps;
    steps.reserve(other.m_steps.size());
    for (const auto& step : other.m_steps) {
        std::unique_ptr<COpfnMacro> copy;
        if (step != nullptr) {
            copy = std::make_unique<COpfnMacro>();
            copy->CopyFrom(*step);
        }
        steps.push_back(std::move(copy));
    }
    // DeleteAll is virtual, so a derived class can drop its own per-step data here, while the old
    // steps still exist.
    DeleteAll();
    m_steps = std::move(steps);
    return *this;
}

void COpfnMacroArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
        WriteObjectList(ar, m_steps);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    // Keeping null entries preserves the index of each step behind them.
    std::vector<std::unique_ptr<COpfnMacro>> steps = ReadObjectList<COpfnMacro>(ar, NullEntries::kept);
    DeleteAll();
    m_steps = std::move(steps);
}

size_t COpfnMacroArray::Add(std::unique_ptr<COpfnMacro> step) {
    m_steps.push_back(std::move(step));
    // With three steps already held, the new one gets index 3.
    return m_steps.size() - 1;
}
