#pragma once

#include "model/functions/COpfnMacroArray.h"
#include "runtime/core/app/CPositionRuntime.h"

// The position's macro recording: whether a run-mode macro is being
// recorded now, and the steps of the keys touched meanwhile, which the
// macro list dialog then inserts into the key's macro. Kept in the position
// runtime; main thread only.
class CMacroRecording : public CRuntimePart {
public:
    bool IsRecording() const { return m_bRecording; }
    void SetRecording(bool on) { m_bRecording = on; }
    COpfnMacroArray& Steps() { return m_steps; }

    void Reset() override {
        m_bRecording = false;
        m_steps.DeleteAll();
    }

private:
    bool m_bRecording = false;
    COpfnMacroArray m_steps;
};
