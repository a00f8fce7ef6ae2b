#pragma once

#include "model/functions/COpfnMacroArray.h"

class CKelvoKey;

// The macro sequence being recorded in the design views: the steps so far,
// the key whose sheet is open and may start a recording, and the macro key
// the steps are recorded for.
struct CMacroRecording {
    COpfnMacroArray m_macroSteps;
    CKelvoKey* m_pPendingMacroKey = nullptr;
    CKelvoKey* m_pMacroKey = nullptr;

    // The key sheet registers its key when it is built.
    void SetPendingMacroKey(CKelvoKey* key) { m_pPendingMacroKey = key; }
    // "Start List": the pending key becomes the macro key.
    void ActivatePendingMacroKey();
    // Ends the recording's hold on a key: with null, or the macro key itself.
    // Every key that goes away calls it, so no pointer outlives its key.
    void ForgetMacroKey(const CKelvoKey* key);
};

// Appends a step made from the key; its index, or -1 (nothing appended) for
// a null key or when memory runs out.
int AddKeyStep(COpfnMacroArray& steps, const CKelvoKey* key);
// Replaces the destination's steps by copies of the source's; nothing when
// both are the same list.
void CopyMacroArray(COpfnMacroArray& destination, const COpfnMacroArray& source);
