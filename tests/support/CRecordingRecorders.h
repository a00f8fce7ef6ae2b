#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/device/CInternalRecorder.h"
#include "runtime/core/lines/CPhoneLine.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "tests/support/CCallLog.h"

// An internal recorder that keeps its calls ("start E1", "stop 1") and
// starts and stops its telephone recording as the real one would. Without
// a telephone recorder (`hasTelephone` false) nothing records.
class CRecordingInternalRecorder : public CInternalRecorder, public CCallLog {
public:
    bool telephoneRecording = false;
    bool hasTelephone = true;

    bool IsTelephoneRecording() const override { return hasTelephone && telephoneRecording; }
    void StartTelephoneRecording(CPhoneLine& line) override {
        Record("start " + line.GetName());
        telephoneRecording = true;
    }
    void StopRecording(int kind) override {
        Record("stop " + std::to_string(kind));
        if (kind == kTelephone) {
            telephoneRecording = false;
        }
    }
};

// The log printer's ring: every line put in, as given.
class CRecordingTextRing : public CDiagTextRing {
public:
    std::vector<std::string> lines;
    void Put(std::string_view line) override { lines.emplace_back(line); }
};
