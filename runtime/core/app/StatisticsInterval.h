#pragma once

#include <array>
#include <cstdint>

// The statistics print intervals: stored by the statistics store, edited by
// the statistics interval dialog. Both come later; until then the store holds
// nothing and the dialog is never accepted.
using StatisticsIntervals = std::array<uint16_t, 3>;

class CStatisticsIntervalHost {
public:
    virtual ~CStatisticsIntervalHost() = default;
    virtual StatisticsIntervals GetPrintIntervals() { return {}; }
    virtual void SetPrintIntervals(const StatisticsIntervals&) {}
    // Shows the dialog modally with the values; true (and the edited values)
    // on OK.
    virtual bool EditPrintIntervals(StatisticsIntervals&) { return false; }
    // The pop-ups refreshed afterwards, as for "Refresh Pop Ups".
    virtual void RefreshPopups() {}
};

inline constexpr uint32_t kIdStatisticsSetInterval = 32903;

// Sends the three intervals to all positions (0x8000) as opcode 148,
// sub-type 8, six bytes: each a 16-bit word, low byte first. 1 when handed
// to the transmit thread.
int SendStatisticsIntervals(const StatisticsIntervals& intervals);

// "Statistics Set Interval": the dialog with the stored values; on OK the
// values are stored and sent; in any case the pop-ups are refreshed.
void RunStatisticsInterval(CStatisticsIntervalHost& hooks);
