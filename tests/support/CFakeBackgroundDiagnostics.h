#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/threads/CBackgroundDiagnostics.h"
#include "tests/support/CCallLog.h"

// Background diagnostics that keep what they were asked: "suspend",
// "resume", "ready:ADDRESS", "broadcast", "print", "clear".
class CFakeBackgroundDiagnostics : public CBackgroundDiagnostics, public CCallLog {
public:
    void SuspendSupervision() override { Record("suspend"); }
    void ResumeSupervision() override { Record("resume"); }
    void PostCardReady(uint16_t address) override { Record("ready:" + std::to_string(address)); }
    void RequestSettingsBroadcast() override { Record("broadcast"); }
    void PrintStatistics() override { Record("print"); }
    void ClearStatistics() override { Record("clear"); }
};
