#pragma once

#include "runtime/core/audio/CAudioDevice.h"

// The sound card calls whose failures the operator is told about.
enum class EAudioCall {
    inputOpen,
    inputPrepare,
    inputAdd,
    inputStart,
    outputOpen,
    outputPrepare,
    outputWrite
};

// The message box text of a failed sound card call; null when the failure
// is not shown (output calls tell only the failures they name).
const char* AudioErrorMessage(EAudioCall call, EAudioError error);
