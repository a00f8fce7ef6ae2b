#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/RuntimeServices.h"
#include "runtime/keys/e911/CE911KeyHost.h"

class CProbeReporter;
class CRtFunction;

// An ALI Data Request key and an ALI Display key of E911 group 1 on the
// probe's position. At SIGUSR1 the request key is pressed and its keypad
// dialog answered OK with the number given; the ALI controllers are
// resolved from the system map first, as the position's start-up does.
// "ALI Data Received" (32909) from the status thread is run on the main
// thread as the position program's main frame runs it (the ALI display keys
// are told), and each record the display shows is reported ("ali shown
// TEXT", line breaks as \n). Every notification also goes on to the
// reporter.
class CProbeAliKeys final : public CNotificationHost, public CE911KeyHost {
public:
    CProbeAliKeys(CProbeReporter& reporter, std::string number);
    ~CProbeAliKeys() override;
    CProbeAliKeys(const CProbeAliKeys&) = delete;
    CProbeAliKeys& operator=(const CProbeAliKeys&) = delete;

    // Any thread.
    void PostNotification(uint32_t id, intptr_t param) override;
    // The keypad's answer: OK with the number.
    int RunAliRequest(std::string& number) override;

    // Main thread: presses the request key.
    void Press();
    // Main thread: the ALI data notifications that came since.
    void RunPending();

private:
    CProbeReporter& m_reporter;
    std::string m_strNumber;
    std::unique_ptr<CRtFunction> m_requestKey;
    std::unique_ptr<CRtFunction> m_displayKey;
    std::mutex m_lock;
    std::vector<intptr_t> m_pending;
};
