/*
 * Runs the periodic work of a position from one 500 ms timer that Check polls. A supervising
 * position goes on to Run, which keeps separate times for the daily job and the keep-alive;
 * another position only closes ended statistics periods.
 */
#include "runtime/diag/bkgnd/CBkGndTimedJobs.h"

#include "model/CardOpcodes.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "platform/TickCount.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/diag/bkgnd/CBkGndCardPoll.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"
#include "runtime/diag/bkgnd/CBkGndPrinters.h"

namespace {

// The daily job runs once in the first 30 s of 00:30 and may run again a
// minute later.
constexpr uint32_t kDailyJobRearmMs = 60000;

}  // namespace

CBkGndTimedJobs::CBkGndTimedJobs(CBkGndDiagContext& context, CBkGndCardPoll& poll, CBkGndPrinters& printers)
    : m_context(context), m_poll(poll), m_printers(printers) {
    const uint32_t now = m_context.Now();
    m_lastRun = now;
    m_dailyJobTime = now;
    m_keepAliveTime = now;
}

void CBkGndTimedJobs::Restart(uint32_t now) {
    m_lastRun = now;
    m_dailyJobDone = false;
}

void CBkGndTimedJobs::Check(bool supervisionActive) {
    if (!m_context.IsRunning()) {
        return;
    }
    const uint32_t now = m_context.Now();
    if (TickDiff(m_lastRun, now) < kPeriodicJobMs) {
        return;
    }
    if (m_context.IsSupervising()) {
        if (!supervisionActive) {
            // m_lastRun stays as it is, so the jobs run at the first check after supervision
            // becomes active.
            return;
        }
        m_lastRun = now;
        Run();
        return;
    }
    m_lastRun = now;
    if (m_context.Statistics() != nullptr) {
        m_context.Statistics()->ResetEndedPeriods(CTime::GetCurrentTime());
    }
}

void CBkGndTimedJobs::Run() {
    const uint32_t now = m_context.Now();
    const CTime time = CTime::GetCurrentTime();
    if (!m_dailyJobDone) {
        // The flag keeps the 500 ms steps from repeating the job within its window. Done at
        // 00:30:05, it is cleared after 00:31:05, when the window has passed, and the job is ready
        // for the next day.
        if (time.GetHour() == 0 && time.GetMinute() == 30 && time.GetSecond() <= 30) {
            m_dailyJobDone = true;
            m_poll.SwitchSystemMaster();
            m_dailyJobTime = now;
        }
    } else if (TickDiff(m_dailyJobTime, now) > kDailyJobRearmMs) {
        m_dailyJobDone = false;
    }

    m_printers.CheckPeriodicReport(now, time);

    if (TickDiff(m_keepAliveTime, now) > kKeepAliveMs) {
        m_context.SendOwn(kAddrAllPositions, CardOp::ScpTakeover, CardSub::ScpTakeover::KeepAlive);
        m_keepAliveTime = now;
    }
}
