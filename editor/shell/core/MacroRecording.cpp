/*
 * Moves a recording's key from pending to active, clears either pointer when its key goes away,
 * and appends or copies the recorded steps.
 */
#include "editor/shell/core/MacroRecording.h"

#include <memory>
#include <new>

#include "model/keys/CKelvoKey.h"

void CMacroRecording::ActivatePendingMacroKey() {
    if (m_pPendingMacroKey != nullptr) {
        m_pMacroKey = m_pPendingMacroKey;
    }
}

void CMacroRecording::ForgetMacroKey(const CKelvoKey* key) {
    if (key == nullptr || key == m_pMacroKey) {
        m_pMacroKey = nullptr;
    }
    // A null key ends only the recording; the pending key stays registered and can start another
    // one.
    if (key != nullptr && key == m_pPendingMacroKey) {
        m_pPendingMacroKey = nullptr;
    }
}

int AddKeyStep(COpfnMacroArray& steps, const CKelvoKey* key) {
    if (key == nullptr) {
        return -1;
    }
    try {
        auto step = std::make_unique<COpfnMacro>();
        step->SetFromKey(key);
        return static_cast<int>(steps.Add(std::move(step)));
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CopyMacroArray(COpfnMacroArray& destination, const COpfnMacroArray& source) {
    destination.CopyFrom(source);
}
