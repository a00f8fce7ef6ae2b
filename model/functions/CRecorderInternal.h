#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"
#include "model/functions/RecorderKind.h"

// Recorder (Internal): the internal recorder's key for one recorder.
class CRecorderInternal : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CRecorderInternal)
    // A RecorderKind: 0 "Select", 1 "Telephone".
    uint16_t m_wRecorderType = 0;
};
