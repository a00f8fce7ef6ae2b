#pragma once

#include <cstdint>
#include <string_view>

class CBkGndDiagContext;
class CTime;

// The diagnostics and statistics printers on the PICs of positions: one line
// at a time (opcode 224), each acknowledged by the PIC. The diagnostics
// printer prints the error records and the text lines the rings hold; the
// statistics printer the statistics report. Two channels on one PIC share
// it: an error ends a running report, and its line carries the printer's
// reset prefix. Each channel is enabled at the card index of the PIC the
// position's settings name.
//
// Threading: the owning thread only.
class CBkGndPrinters {
public:
    explicit CBkGndPrinters(CBkGndDiagContext& context);

    // One step of the owning thread while the position supervises.
    void Service();
    // Starts a report unless one is pending.
    void BuildStatisticsReport();
    // The timed job: the report the statistics store finds due, unless the
    // last one started less than 10 s ago.
    void CheckPeriodicReport(uint32_t now, const CTime& time);
    // Thread messages 1038 and 1039, told to every position too.
    void OnPrintStatisticsMessage();
    void OnClearStatisticsMessage();
    // Thread message 1046: the printer's PIC is ready again.
    void ResetPrinter(uint16_t address);
    // The PIC at `address` took the line or reset: its channels may send.
    void ClearBusyAt(uint16_t address);
    void OnPrinterOffLine(uint16_t source);
    void OnPrinterOnLine(uint16_t source);
    // Neither channel busy, the sheet begun anew (supervision resumed).
    void Restart();

private:
    struct PrinterChannel {
        uint16_t address = 0;
        bool enabled = false;
        bool busy = false;
    };

    void SendPrintLine(std::string_view text, bool prefix, uint16_t address);
    void SendNextReportLine(bool& busy, uint16_t address);

    CBkGndDiagContext& m_context;
    PrinterChannel m_diagPrinter;
    PrinterChannel m_statsPrinter;
    uint32_t m_diagLineCount = 0;
    bool m_reportPending = false;
    // The report switched the printer to condensed print (its 0x0F line)
    // and not back yet (0x12): its lines may be as wide as that print.
    bool m_reportCondensed = false;
    bool m_statsPrintInProgress = false;
    uint32_t m_statsPrintStart = 0;
};
