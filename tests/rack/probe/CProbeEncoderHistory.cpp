/*
 * Extends the encoder history so that each recorded page is saved and the whole report is then
 * written out line by line.
 */
#include "tests/rack/probe/CProbeEncoderHistory.h"

#include <string>

#include "tests/rack/probe/CProbeReporter.h"

CProbeEncoderHistory::CProbeEncoderHistory(CProbeReporter& reporter) : m_reporter(reporter) {
    // Loading comes before installing, so new pages are added to the saved ones.
    Load();
    InstallEncoderHistoryHost(this);
}

CProbeEncoderHistory::~CProbeEncoderHistory() {
    InstallEncoderHistoryHost(nullptr);
}

void CProbeEncoderHistory::AddEntry(const CEncoderStackEntry& entry, CCardDef* channel) {
    const int before = Count();
    CEncoderHistory::AddEntry(entry, channel);
    // A full history keeps its count when it records a page, so an unchanged count means "not
    // recorded" just below kCapacity.
    if (Count() == before && before < kCapacity) {
        return;  // not recorded
    }
    if (!Save()) {
        m_reporter.Report("history not saved");
    }
    SelectEntries();
    BuildReport();
    for (int i = 0; i < GetLineCount(); ++i) {
        std::string line = GetReportLine(i);
        // Printer controls and line ends are not text.
        std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (!line.empty()) {
            m_reporter.Report("history " + line);
        }
    }
    m_reporter.Report("history end");
}
