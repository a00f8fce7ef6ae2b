#pragma once

#include <cstdint>

class CBkGndCardPoll;
class CBkGndDiagContext;
class CBkGndPrinters;

// The 500 ms timer of a running position. While the position supervises
// (and supervision is active): the daily move of the system master at
// 00:30, the periodic statistics report and the keep-alive to every
// position every 15 s. A position that does not supervise closes the
// statistics periods that ended.
//
// Threading: the owning thread only.
class CBkGndTimedJobs {
public:
    static constexpr uint32_t kKeepAliveMs = 15000;
    static constexpr uint32_t kPeriodicJobMs = 500;

    CBkGndTimedJobs(CBkGndDiagContext& context, CBkGndCardPoll& poll, CBkGndPrinters& printers);

    // After each step and each packet taken.
    void Check(bool supervisionActive);
    // The timed jobs of the supervising position.
    void Run();
    // The timer started at `now`, the daily job to do (supervision resumed).
    void Restart(uint32_t now);

private:
    CBkGndDiagContext& m_context;
    CBkGndCardPoll& m_poll;
    CBkGndPrinters& m_printers;
    uint32_t m_lastRun = 0;
    bool m_dailyJobDone = false;
    uint32_t m_dailyJobTime = 0;
    uint32_t m_keepAliveTime = 0;
};
