#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/device/CInternalRecorder.h"
#include "runtime/core/lines/CPhoneLine.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "tests/support/CCallLog.h"

// A recall recorder whose recording state the test (or the recorder
// below) sets.
class CFakeRecallRecorder : public CRecallRecorder {
public:
    bool recording = false;
    bool IsRecording() const override { return recording; }
};

// An internal recorder that keeps its calls ("start E1", "stop 1") and
// starts and stops its telephone recall recorder as the real one would.
// Without a telephone recorder (`hasTelephone` false) it reports none.
class CRecordingInternalRecorder : public CInternalRecorder, public CCallLog {
public:
    CFakeRecallRecorder telephone;
    bool hasTelephone = true;

    CRecallRecorder* GetTelephoneRecorder() override { return hasTelephone ? &telephone : nullptr; }
    void StartTelephoneRecording(CPhoneLine& line) override {
        Record("start " + line.GetName());
        telephone.recording = true;
    }
    void StopRecording(int kind) override {
        Record("stop " + std::to_string(kind));
        if (kind == kTelephone) {
            telephone.recording = false;
        }
    }
};

// The log printer's ring: every line put in, as given.
class CRecordingTextRing : public CDiagTextRing {
public:
    std::vector<std::string> lines;
    void Put(std::string_view line) override { lines.emplace_back(line); }
};
