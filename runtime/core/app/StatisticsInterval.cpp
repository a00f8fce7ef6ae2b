/*
 * Runs one edit of the print intervals: read from the host, offer for editing, and only when
 * accepted store and send them. The sending function builds the packet itself and can also be
 * called alone.
 */
#include "runtime/core/app/StatisticsInterval.h"

#include "model/CardOpcodes.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

int SendStatisticsIntervals(const StatisticsIntervals& intervals) {
    CCardPacket packet =
        OwnCardPacket(kAddrAllPositions, CardOp::PositionData, CardSub::PositionData::PrintIntervals,
                      static_cast<uint16_t>(intervals.size() * 2));
    for (size_t i = 0; i < intervals.size(); ++i) {
        // Word i goes at byte offset 2 * i, so the three intervals fill bytes 0 to 5 of the
        // payload.
        packet.PutWordLE(2 * i, intervals[i]);
    }
    return SendCardPacket(packet);
}

void RunStatisticsInterval(CStatisticsIntervalHost& hooks) {
    StatisticsIntervals intervals = hooks.GetPrintIntervals();
    if (hooks.EditPrintIntervals(intervals)) {
        hooks.SetPrintIntervals(intervals);
        SendStatisticsIntervals(intervals);
    }
    hooks.RefreshPopups();
}
