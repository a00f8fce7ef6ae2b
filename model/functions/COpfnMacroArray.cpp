/*
 * Keeps the ordered steps of a macro and grows it while keys are recorded. CopyFrom, Serialize and
 * AddKeySteps first build their new steps in a local vector and touch m_steps only when that is
 * complete, so a failure on the way leaves the macro unchanged.
 */
#include "model/functions/COpfnMacroArray.h"

#include <new>

#include "model/functions/CMacroDesignMode.h"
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
        // A null entry is copied as null, so each step keeps the index it had in the source.
        if (step != nullptr) {
            copy = std::make_unique<COpfnMacro>();
            copy->CopyFrom(*step);
        }
        steps.push_back(std::move(copy));
    }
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
    std::vector<std::unique_ptr<COpfnMacro>> steps = ReadObjectList<COpfnMacro>(ar, NullEntries::kept);
    DeleteAll();
    m_steps = std::move(steps);
}

size_t COpfnMacroArray::Add(std::unique_ptr<COpfnMacro> step) {
    m_steps.push_back(std::move(step));
    return m_steps.size() - 1;
}

namespace {
constexpr uint16_t kMacroRunModeType = 34;
}  // namespace

int COpfnMacroArray::AddKeySteps(const RecordedKey& key) {
    if (key.function == nullptr) {
        return -1;
    }
    try {
        std::vector<std::unique_ptr<COpfnMacro>> added;
        if (const auto* design = DynamicDowncast<CMacroDesignMode>(key.function)) {
            for (const auto& source : design->m_macro.m_steps) {
                // Empty entries are skipped here, unlike in CopyFrom, so fewer steps may be added
                // than the recorded macro has entries.
                if (source == nullptr) {
                    continue;
                }
                auto step = std::make_unique<COpfnMacro>();
                // An off caption "A" and a function name "B" give "A-B"; the new step's other
                // texts stay empty.
                step->m_strCaption = key.offCaption + "-" + source->m_strFunctionName;
                step->m_pFunction = source->m_pFunction != nullptr ? source->m_pFunction->Clone() : nullptr;
                added.push_back(std::move(step));
            }
        } else if (key.function->FunctionTypeId() != kMacroRunModeType) {
            auto step = std::make_unique<COpfnMacro>();
            step->m_strCaption = key.offCaption;
            step->m_strKeyName = key.keyName;
            step->m_strScreenText = key.screenTitle;
            step->m_pFunction = key.function->Clone();
            added.push_back(std::move(step));
        }
        // Reserving first means the moves below cannot run out of memory halfway, so the bad_alloc
        // path always finds m_steps as it was.
        m_steps.reserve(m_steps.size() + added.size());
        for (auto& step : added) {
            m_steps.push_back(std::move(step));
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // With two steps held, a design key of three steps returns 4; a key that adds none returns 1,
    // the index of the step already last.
    return static_cast<int>(m_steps.size()) - 1;
}
