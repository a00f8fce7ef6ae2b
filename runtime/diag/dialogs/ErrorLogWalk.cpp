/*
 * Hands the records of a ring log to a visitor in order of age. The lock is held for the whole
 * walk, so the write position cannot move between the two ranges.
 */
#include "runtime/diag/dialogs/ErrorLogWalk.h"

#include <optional>

#include "runtime/diag/CErrorLog.h"

namespace {

// Holds the log's lock for a scope.
class CErrorLogHold {
public:
    explicit CErrorLogHold(const CErrorLog& log) : m_log(log) { m_log.Lock(); }
    ~CErrorLogHold() { m_log.Unlock(); }
    CErrorLogHold(const CErrorLogHold&) = delete;
    CErrorLogHold& operator=(const CErrorLogHold&) = delete;

private:
    const CErrorLog& m_log;
};

}  // namespace

void WalkErrorLog(const CErrorLog& log,
                  const std::function<void(int index, const CErrorRecord& record)>& visit) {
    // The visitor runs with the log locked, so it should be brief.
    const CErrorLogHold hold(log);
    const int next = log.GetWritePosition();
    auto visitRange = [&](int from, int to) {
        for (int index = from; index < to; ++index) {
            if (const std::optional<CErrorRecord> record = log.GetRecord(index)) {
                visit(index, *record);
            }
        }
    };
    // Only a full ring has older records from the write position on: at position 1200 the walk
    // goes 1200 to 4999, then 0 to 1199.
    if (log.GetCount() >= CErrorLog::kRecordCount) {
        visitRange(next, CErrorLog::kRecordCount);
    }
    visitRange(0, next);
}
