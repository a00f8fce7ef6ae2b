// The diagnostics and statistics printers on the PICs of positions: one line
// at a time (opcode 224), each acknowledged by the PIC. The diagnostics
// printer prints the error records and the text lines the rings hold; the
// statistics printer the statistics report. Two channels on one PIC share
// it: an error ends a running report, and its line carries the printer's
// reset prefix.

#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "platform/CTime.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/threads/CDiagRecordRing.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

// A printer line holds 80 characters at 10 per inch, 136 in condensed print
// (17 per inch). The statistics report prints condensed, with columns up to
// 115: cutting it at 80 would drop its WEEK and MONTH columns.
constexpr size_t kPrintLineMax = 80;
constexpr size_t kCondensedLineMax = 136;
constexpr char kCondensedOn = '\x0F';
constexpr char kCondensedOff = '\x12';
constexpr uint32_t kLinesPerSheet = 59;
constexpr uint8_t kPrinterPrefix[] = {0x12, 0x1B, 0x2D, 0x00};
constexpr char kFormFeed = '\x0C';
constexpr char kCarriageReturn = '\x0D';

constexpr int kErrDiagPrinterOffLine = 223;
constexpr int kErrStatsPrinterOffLine = 224;
constexpr int kEventDiagPrinterOnLine = 503;
constexpr int kEventStatsPrinterOnLine = 504;

}  // namespace

// The payload is a fixed 1, the byte count and the bytes, where the count takes in the prefix and
// the carriage return. An 80-character line without prefix gives a count of 81 and a length of 83.
// The count is one byte, so callers have to cut the text first.
void CBkGndDiagProcessHndlr::SendPrintLine(std::string_view text, bool prefix, uint16_t address) {
    std::vector<uint8_t> bytes;
    if (prefix) {
        bytes.assign(std::begin(kPrinterPrefix), std::end(kPrinterPrefix));
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(static_cast<uint8_t>(kCarriageReturn));
    CCardPacket packet(address, OwnAddress(), CardOp::PrintLine, CardSub::PrintLine::Line,
                       static_cast<uint16_t>(bytes.size() + 2));
    packet.PutByte(0, 1);
    packet.PutByte(1, static_cast<uint8_t>(bytes.size()));
    packet.PutBytes(2, bytes);
    Send(packet);
}

// The caller passes the busy flag of the channel that prints. When the store has no further line,
// the report is over and a new one may be built.
void CBkGndDiagProcessHndlr::SendNextReportLine(bool& busy, uint16_t address) {
    std::string line;
    if (m_services.statistics != nullptr && m_services.statistics->NextReportLine(line)) {
        busy = true;
        // The last switch in a line sets the print of the lines after it.
        const size_t on = line.rfind(kCondensedOn);
        const size_t off = line.rfind(kCondensedOff);
        if (on != std::string::npos || off != std::string::npos) {
            // A line with the on code and no later off code is itself cut at 136, as are the lines
            // after it until an off code comes. A line with neither code keeps the setting.
            m_reportCondensed = on != std::string::npos && (off == std::string::npos || on > off);
        }
        const size_t most = m_reportCondensed ? kCondensedLineMax : kPrintLineMax;
        if (line.size() > most) {
            line.resize(most);
        }
        SendPrintLine(line, false, address);
    } else {
        m_reportPending = false;
    }
}

void CBkGndDiagProcessHndlr::ServicePrinters() {
    const bool shared = m_diagPrinter.enabled && m_statsPrinter.enabled &&
                        (m_diagPrinter.address & 0x0FFF) == (m_statsPrinter.address & 0x0FFF);
    CPositionRuntime& runtime = m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime();
    if (m_diagPrinter.enabled && !m_diagPrinter.busy) {
        std::string line;
        CDiagRecordRing::Record record{};
        bool haveLine = false;
        // Error records go before text lines; a text line is fetched when no record is waiting.
        if (runtime.Part<CDiagRecordRing>().Get(record)) {
            line = Log().FormatRecord(CErrorRecord::Decode(record.data()));
            haveLine = true;
        } else if (runtime.Part<CDiagTextRing>().Get(line)) {
            haveLine = true;
        }
        if (haveLine) {
            m_diagPrinter.busy = true;
            bool prefix = false;
            // On a shared PIC the error line must not land in the middle of the report, so the
            // rest of the report is dropped.
            if (m_reportPending && shared) {
                if (m_services.statistics != nullptr) {
                    m_services.statistics->CancelReport();
                }
                m_reportPending = false;
                prefix = true;
            }
            // Cut before the form feed is added, or a full line would lose it.
            if (line.size() > kPrintLineMax) {
                line.resize(kPrintLineMax);
            }
            if (++m_diagLineCount % kLinesPerSheet == 0) {
                line.push_back(kFormFeed);
            }
            SendPrintLine(line, prefix, m_diagPrinter.address);
        } else if (shared && m_reportPending) {
            // On a shared PIC the report goes out under the diagnostics printer's busy flag, so
            // both channels together have one line outstanding.
            SendNextReportLine(m_diagPrinter.busy, m_diagPrinter.address);
        }
    }
    // Reached with separate printers, and also when the statistics printer is the sole one
    // enabled.
    if (!shared && m_statsPrinter.enabled && !m_statsPrinter.busy && m_reportPending) {
        SendNextReportLine(m_statsPrinter.busy, m_statsPrinter.address);
    }
}

void CBkGndDiagProcessHndlr::BuildStatisticsReport() {
    // A request during a running report is ignored; a second BuildReport would disturb the lines
    // still to be fetched.
    if (m_reportPending) {
        return;
    }
    m_reportPending = true;
    m_reportCondensed = false;
    if (m_services.statistics != nullptr) {
        m_services.statistics->BuildReport(CTime::GetCurrentTime(), false, true);
    }
}

void CBkGndDiagProcessHndlr::OnPrintStatisticsMessage() {
    if (IsSupervising()) {
        BuildStatisticsReport();
    }
    // Sent whether or not this position printed, so that a supervising position elsewhere builds
    // the report.
    SendOwn(kAddrAllPositions, CardOp::PrintStatistics, 0);
}

void CBkGndDiagProcessHndlr::OnClearStatisticsMessage() {
    if (m_services.statistics != nullptr) {
        m_services.statistics->ClearPeriods(0, 4);
    }
    SendOwn(kAddrAllPositions, CardOp::ClearStatistics, 0);
}

void CBkGndDiagProcessHndlr::ResetPrinter(uint16_t address) {
    // On a shared PIC the first branch alone runs. That is enough, because report lines then use
    // the diagnostics printer's busy flag.
    if ((m_diagPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_diagPrinter.busy = false;
        m_diagLineCount = 0;
    } else if ((m_statsPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_statsPrinter.busy = false;
    }
}

void CBkGndDiagProcessHndlr::OnPrinterAck(uint16_t source) {
    // Two separate tests, not an else: on a shared PIC one acknowledgement frees both channels.
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == (source & 0x0FFF)) {
        m_diagPrinter.busy = false;
    }
    if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == (source & 0x0FFF)) {
        m_statsPrinter.busy = false;
    }
}

void CBkGndDiagProcessHndlr::OnPrinterOffLine(uint16_t source) {
    const uint16_t location = static_cast<uint16_t>(source & 0x0FFF);
    // A PIC shared by both channels is reported once, as the diagnostics printer; OnPrinterOnLine
    // chooses in the same order, so it clears the error that was raised here.
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == location) {
        RaiseError(kErrDiagPrinterOffLine, location);
    } else if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == location) {
        RaiseError(kErrStatsPrinterOffLine, location);
    }
}

void CBkGndDiagProcessHndlr::OnPrinterOnLine(uint16_t source) {
    const uint16_t location = static_cast<uint16_t>(source & 0x0FFF);
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == location) {
        RaiseError(kEventDiagPrinterOnLine, location);
        ClearError(kErrDiagPrinterOffLine, location);
    } else if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == location) {
        RaiseError(kEventStatsPrinterOnLine, location);
        ClearError(kErrStatsPrinterOffLine, location);
    } else {
        // A PIC that serves neither printer changes no error, so the alarm need not be worked out
        // again.
        return;
    }
    Log().ReevaluateAlarm();
}
