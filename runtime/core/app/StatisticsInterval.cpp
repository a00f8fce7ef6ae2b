#include "runtime/core/app/StatisticsInterval.h"

#include "runtime/core/device/CFunctionHndlr.h"

int SendStatisticsIntervals(const StatisticsIntervals& intervals) {
    CFunctionHndlr sender;
    uint8_t* packet = sender.NewPacketTo(kAddrAllPositions, kOpcodeStatistics, kSubTypePrintIntervals,
                                         static_cast<uint16_t>(intervals.size() * 2));
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    for (const uint16_t value : intervals) {
        *payload++ = static_cast<uint8_t>(value & 0xFF);
        *payload++ = static_cast<uint8_t>(value >> 8);
    }
    return sender.SendCommands();
}

void RunStatisticsInterval(CStatisticsIntervalHost& hooks) {
    StatisticsIntervals intervals = hooks.GetPrintIntervals();
    if (hooks.EditPrintIntervals(intervals)) {
        hooks.SetPrintIntervals(intervals);
        SendStatisticsIntervals(intervals);
    }
    hooks.RefreshPopups();
}
