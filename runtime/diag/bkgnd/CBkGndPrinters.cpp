/*
 * Feeds the diagnostics and statistics printers one line at a time. Service picks the next line,
 * marks the channel busy and sends it; nothing more goes to that channel until ClearBusyAt,
 * ResetPrinter or Restart clears the mark. Diagnostics lines come from two rings, report lines
 * from the statistics store while m_reportPending is set. When both channels name the same PIC,
 * the diagnostics channel carries the report as well, and its busy flag alone holds back both
 * kinds of line.
 */
#include "runtime/diag/bkgnd/CBkGndPrinters.h"

#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "platform/CTime.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/threads/CDiagRecordRing.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

namespace {

// A printer line holds 80 characters at 10 per inch, 136 in condensed print
// (17 per inch). The statistics report prints condensed, with columns up to
// 115: cutting it at 80 would drop its WEEK and MONTH columns.
constexpr size_t kPrintLineMax = 80;
constexpr size_t kCondensedLineMax = 136;
constexpr char kCondensedOn = '\x0F';
constexpr char kCondensedOff = '\x12';
// Counts diagnostics lines only: every 59th of them carries a form feed. Report lines do not move
// the count.
constexpr uint32_t kLinesPerSheet = 59;
// Copied as an array with its length, because the last byte is zero and would end a C string
// early.
constexpr uint8_t kPrinterPrefix[] = {0x12, 0x1B, 0x2D, 0x00};
constexpr char kFormFeed = '\x0C';
constexpr char kCarriageReturn = '\x0D';
constexpr uint32_t kReportRetryMs = 10000;

constexpr int kErrDiagPrinterOffLine = 223;
constexpr int kErrStatsPrinterOffLine = 224;
constexpr int kEventDiagPrinterOnLine = 503;
constexpr int kEventStatsPrinterOnLine = 504;

// The printer channel of a print position: enabled at the card index of the
// PIC the position names, when its settings word is 0.
void SetUpPrinter(const CCardTable& cards, uint16_t settingsWord, const std::string& name, uint16_t& address,
                  bool& enabled) {
    enabled = false;
    if (settingsWord != 0 || name.empty()) {
        return;
    }
    // The name must lead to a PIC in the card table. Otherwise the channel stays disabled and its
    // address is left as it was.
    const int index = cards.IndexOfName(name);
    if (index < 0 || dynamic_cast<CRtPicInfo*>(cards.GetCard(index)) == nullptr) {
        return;
    }
    address = static_cast<uint16_t>(index);
    enabled = true;
}

}  // namespace

CBkGndPrinters::CBkGndPrinters(CBkGndDiagContext& context) : m_context(context) {
    m_statsPrintStart = m_context.Now();
    const CCardTable& cards = m_context.Cards();
    const CQelInfo& settings = cards.m_qelInfo;
    SetUpPrinter(cards, settings.m_wDiagPrintSwitch, settings.m_strDiagPrintPrimary, m_diagPrinter.address,
                 m_diagPrinter.enabled);
    SetUpPrinter(cards, settings.m_wStatsPrintSwitch, settings.m_strStatsPrintPrimary, m_statsPrinter.address,
                 m_statsPrinter.enabled);
}

// The payload is a 1, the count of the bytes that follow, then the bytes. A diagnostics line of 80
// characters with prefix and form feed gives 4 + 80 + 1 + 1 = 86 as the count and 88 as the
// payload size. The count has one byte, so callers must cut the text first; the widest report line
// gives 136 + 1 = 137.
void CBkGndPrinters::SendPrintLine(std::string_view text, bool prefix, uint16_t address) {
    std::vector<uint8_t> bytes;
    if (prefix) {
        bytes.assign(std::begin(kPrinterPrefix), std::end(kPrinterPrefix));
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(static_cast<uint8_t>(kCarriageReturn));
    CCardPacket packet(address, m_context.OwnAddress(), CardOp::PrintLine, CardSub::PrintLine::Line,
                       static_cast<uint16_t>(bytes.size() + 2));
    packet.PutByte(0, 1);
    packet.PutByte(1, static_cast<uint8_t>(bytes.size()));
    packet.PutBytes(2, bytes);
    m_context.Send(packet);
}

// `busy` is the flag of the channel that carries the report, which on a shared PIC is the
// diagnostics channel. It is set only when a line really goes out.
void CBkGndPrinters::SendNextReportLine(bool& busy, uint16_t address) {
    std::string line;
    CStatisticsStore* statistics = m_context.Statistics();
    if (statistics != nullptr && statistics->NextReportLine(line)) {
        busy = true;
        // The last switch in a line sets the print of the lines after it.
        const size_t on = line.rfind(kCondensedOn);
        const size_t off = line.rfind(kCondensedOff);
        if (on != std::string::npos || off != std::string::npos) {
            m_reportCondensed = on != std::string::npos && (off == std::string::npos || on > off);
        }
        // A switch counts for its own line too: 120 characters with kCondensedOn among them go out
        // whole, while the same line with kCondensedOff last is cut to 80.
        const size_t most = m_reportCondensed ? kCondensedLineMax : kPrintLineMax;
        if (line.size() > most) {
            line.resize(most);
        }
        SendPrintLine(line, false, address);
    } else {
        // The report is at its end, or there is no store. The channel stays free for the next
        // pass.
        m_reportPending = false;
    }
}

void CBkGndPrinters::Service() {
    // Only the low 12 bits of an address tell which PIC is meant, here and in the comparisons
    // below.
    const bool shared = m_diagPrinter.enabled && m_statsPrinter.enabled &&
                        (m_diagPrinter.address & 0x0FFF) == (m_statsPrinter.address & 0x0FFF);
    CPositionRuntime& runtime = m_context.Runtime();
    if (m_diagPrinter.enabled && !m_diagPrinter.busy) {
        std::string line;
        CDiagRecordRing::Record record{};
        bool haveLine = false;
        // Error records go first; the text ring is asked only when no record is waiting.
        if (runtime.Part<CDiagRecordRing>().Get(record)) {
            line = m_context.Log().FormatRecord(CErrorRecord::Decode(record.data()));
            haveLine = true;
        } else if (runtime.Part<CDiagTextRing>().Get(line)) {
            haveLine = true;
        }
        if (haveLine) {
            m_diagPrinter.busy = true;
            bool prefix = false;
            // On a shared PIC the rest of the report is dropped, not resumed after the error. With
            // separate PICs the report runs on undisturbed.
            if (m_reportPending && shared) {
                if (m_context.Statistics() != nullptr) {
                    m_context.Statistics()->CancelReport();
                }
                m_reportPending = false;
                prefix = true;
            }
            if (line.size() > kPrintLineMax) {
                line.resize(kPrintLineMax);
            }
            if (++m_diagLineCount % kLinesPerSheet == 0) {
                line.push_back(kFormFeed);
            }
            SendPrintLine(line, prefix, m_diagPrinter.address);
        } else if (shared && m_reportPending) {
            SendNextReportLine(m_diagPrinter.busy, m_diagPrinter.address);
        }
    }
    // Not reached for a shared PIC, whose report lines went out above under the diagnostics
    // channel's flag.
    if (!shared && m_statsPrinter.enabled && !m_statsPrinter.busy && m_reportPending) {
        SendNextReportLine(m_statsPrinter.busy, m_statsPrinter.address);
    }
}

void CBkGndPrinters::BuildStatisticsReport() {
    if (m_reportPending) {
        return;
    }
    // Set even without a statistics store; SendNextReportLine then finds no line and takes it
    // back.
    m_reportPending = true;
    m_reportCondensed = false;
    if (m_context.Statistics() != nullptr) {
        m_context.Statistics()->BuildReport(CTime::GetCurrentTime(), false, true);
    }
}

void CBkGndPrinters::CheckPeriodicReport(uint32_t now, const CTime& time) {
    CStatisticsStore* statistics = m_context.Statistics();
    if (m_statsPrintInProgress && TickDiff(m_statsPrintStart, now) > kReportRetryMs) {
        m_statsPrintInProgress = false;
    } else if (statistics != nullptr && statistics->IsPrintDue(time)) {
        m_reportPending = true;
        m_statsPrintInProgress = true;
        m_statsPrintStart = now;
        statistics->BuildReport(time, true, true);
    }
}

void CBkGndPrinters::OnPrintStatisticsMessage() {
    // Only a supervising position starts its own report here, but the order goes to the other
    // positions in either case.
    if (m_context.IsSupervising()) {
        BuildStatisticsReport();
    }
    m_context.SendOwn(kAddrAllPositions, CardOp::PrintStatistics, 0);
}

void CBkGndPrinters::OnClearStatisticsMessage() {
    if (m_context.Statistics() != nullptr) {
        m_context.Statistics()->ClearPeriods(0, 4);
    }
    m_context.SendOwn(kAddrAllPositions, CardOp::ClearStatistics, 0);
}

void CBkGndPrinters::ResetPrinter(uint16_t address) {
    // One branch is enough for a shared PIC, since the statistics channel's own busy flag is set
    // only when the PICs differ.
    if ((m_diagPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_diagPrinter.busy = false;
        m_diagLineCount = 0;
    } else if ((m_statsPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_statsPrinter.busy = false;
    }
}

void CBkGndPrinters::ClearBusyAt(uint16_t address) {
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_diagPrinter.busy = false;
    }
    if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_statsPrinter.busy = false;
    }
}

void CBkGndPrinters::OnPrinterOffLine(uint16_t source) {
    const uint16_t location = static_cast<uint16_t>(source & 0x0FFF);
    // For a shared PIC only the diagnostics printer's error is raised.
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == location) {
        m_context.RaiseError(kErrDiagPrinterOffLine, location);
    } else if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == location) {
        m_context.RaiseError(kErrStatsPrinterOffLine, location);
    }
}

// The error is cleared with the same masked location it was raised with. An address that belongs
// to neither channel leaves before the alarm is evaluated again.
void CBkGndPrinters::OnPrinterOnLine(uint16_t source) {
    const uint16_t location = static_cast<uint16_t>(source & 0x0FFF);
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == location) {
        m_context.RaiseError(kEventDiagPrinterOnLine, location);
        m_context.ClearError(kErrDiagPrinterOffLine, location);
    } else if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == location) {
        m_context.RaiseError(kEventStatsPrinterOnLine, location);
        m_context.ClearError(kErrStatsPrinterOffLine, location);
    } else {
        return;
    }
    m_context.Log().ReevaluateAlarm();
}

// A pending report is kept and goes on with the next Service pass.
void CBkGndPrinters::Restart() {
    m_diagPrinter.busy = false;
    m_statsPrinter.busy = false;
    m_diagLineCount = 0;
}
