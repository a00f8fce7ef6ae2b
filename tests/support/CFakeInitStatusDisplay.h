#pragma once

#include <atomic>
#include <string>

#include "runtime/core/startup/CInitStatusDisplay.h"
#include "tests/support/CCallLog.h"

// A status window that keeps what it was asked: "show", "hide",
// "activity:N", "range:R/S", "step", "pos:P" (updates while hidden are
// dropped, as the window drops them), and whether it is shown.
class CFakeInitStatusDisplay : public CInitStatusDisplay, public CCallLog {
public:
    void ShowStatusDialog() override {
        m_shown = true;
        Record("show");
    }
    void HideStatusDialog() override {
        m_shown = false;
        Record("hide");
    }
    void SetActivity(int index) override { RecordShown("activity:" + std::to_string(index)); }
    void SetProgressRange(int range, int step) override {
        RecordShown("range:" + std::to_string(range) + "/" + std::to_string(step));
    }
    void StepProgress() override { RecordShown("step"); }
    void SetProgressPos(int position) override { RecordShown("pos:" + std::to_string(position)); }
    bool IsShown() const override { return m_shown.load(); }

private:
    void RecordShown(std::string call) {
        if (m_shown.load()) {
            Record(std::move(call));
        }
    }

    std::atomic<bool> m_shown{false};
};
