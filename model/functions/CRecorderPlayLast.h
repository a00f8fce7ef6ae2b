#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"
#include "model/functions/RecorderKind.h"

// Recorder Play Last: plays back the last recording of one recorder.
class CRecorderPlayLast : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CRecorderPlayLast)
    // A RecorderKind: 0 "Select", 1 "Telephone".
    uint16_t m_wRecorderType = 0;
};
