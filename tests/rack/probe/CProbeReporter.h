#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "model/RuntimeServices.h"
#include "platform/CMessageBoxHost.h"

// What the position probe reports of a running position, one line each on
// its output stream, in the order the position's threads did them:
//
//   state N                   the position state became N
//   notify ID PARAM           a notification posted to the main window
//   error raise CODE 0xLOC    an error raised at a location (detail D when not 0)
//   error clear CODE 0xLOC    an error cleared
//   error clear-all 0xLOC     every error of a location cleared (keep-self-test K)
//   dialog ID ANSWER          a modal dialog, answered by the probe
//   message TEXT              a message box (new lines as \n), answered OK
//
// Each line ends with " @T": T is the position's clock (the tick count, on
// the probe's faster clock) in milliseconds since the reporter was made.
// It stands in for the main window: the exit notification (32791) ends the
// probe's wait.
class CProbeReporter final : public CErrorReportHost, public CNotificationHost, public CMessageBoxHost {
public:
    static constexpr uint32_t kExitNotification = 32791;
    // The answer the probe gives the "Computer interface not responding"
    // dialog (138), the only dialog the start-up runs.
    static constexpr int kCicNotRespondingDialog = 138;

    CProbeReporter(std::FILE* out, int cicDialogAnswer);

    void RaiseError(int code, uint8_t detail, uint16_t location, CTime time) override;
    void ClearError(int code, uint8_t detail, uint16_t location) override;
    void ClearLocationErrors(uint16_t location, bool keepSelfTest) override;
    void ClearAllErrors() override;
    void PostNotification(uint32_t id, intptr_t param) override;
    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;

    void OnStateChange(int from, int to);
    // Writes one line of its own (the first state, the end).
    void Report(std::string_view line);

    // Waits until the exit notification came, the stop was asked or `ms`
    // passed; true when the position asked to exit.
    bool WaitForExit(uint32_t ms);
    // Ends WaitForExit (a signal); safe from any thread but not from a
    // signal handler.
    void RequestStop();

private:
    void Write(const std::string& line);

    std::FILE* m_out;
    int m_cicDialogAnswer;
    uint32_t m_startTick;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_exitPosted = false;  // under m_lock
    bool m_stop = false;        // under m_lock
};

// The dialog 138 answer of a --cic-dialog word: "demo" (Demo Mode), "exit"
// or "diagnostics"; nothing for any other word.
std::optional<int> CicDialogAnswer(std::string_view word);
