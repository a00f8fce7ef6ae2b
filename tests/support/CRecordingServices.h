#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/RuntimeServices.h"
#include "tests/support/CCallLog.h"
#include "tests/support/CInstalledService.h"

// A recording error log and notification poster for tests. Every call is
// kept in order as a short text ("R202@37" raise, "C215@37" clear,
// "L@37" clear the location's errors keeping self-test errors, "L!@37"
// without keeping, "A" clear every error, "P32834:37" post with its parameter), so a test states
// the whole expected sequence. An optional probe runs on every call (for
// example to check that no card lock is held). Installing it replaces the
// program's services until it goes.
class CRecordingServices : public CErrorReportHost, public CNotificationHost, public CCallLog {
public:
    CRecordingServices() = default;
    CRecordingServices(const CRecordingServices&) = delete;
    CRecordingServices& operator=(const CRecordingServices&) = delete;

    void RaiseError(int code, uint8_t detail, uint16_t location, CTime) override {
        Record("R" + std::to_string(code) + Detail(detail) + "@" + std::to_string(location));
    }
    void ClearError(int code, uint8_t detail, uint16_t location) override {
        Record("C" + std::to_string(code) + Detail(detail) + "@" + std::to_string(location));
    }
    void ClearLocationErrors(uint16_t location, bool keepSelfTest) override {
        Record(std::string(keepSelfTest ? "L" : "L!") + "@" + std::to_string(location));
    }
    void ClearAllErrors() override { Record("A"); }
    void PostNotification(uint32_t id, intptr_t param) override {
        Record("P" + std::to_string(id) + ":" + std::to_string(param));
    }

    void SetProbe(std::function<void()> probe) { m_probe = std::move(probe); }

private:
    static std::string Detail(uint8_t detail) { return detail == 0 ? "" : "/" + std::to_string(detail); }
    void Record(std::string call) {
        if (m_probe) {
            m_probe();
        }
        CCallLog::Record(std::move(call));
    }

    std::function<void()> m_probe;
    // Last, so the services are removed before anything else goes.
    CErrorReportHostGuard m_errorLogGuard{this};
    CNotificationHostGuard m_notificationGuard{this};
};
