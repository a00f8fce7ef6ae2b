/*
 * Keeps the latest record in m_text and reports it flattened to a single line.
 */
#include "tests/rack/probe/CProbeAliView.h"

#include <utility>

#include "tests/rack/probe/CProbeReporter.h"

CProbeAliView::CProbeAliView(CProbeReporter& reporter, std::unique_ptr<CData> function)
    : CProbeKeyView(std::move(function)), m_reporter(reporter) {}

void CProbeAliView::SetAliRecord(std::string_view record) {
    m_text = record;
    std::string shown;
    // CR and LF are replaced separately, so a CR LF pair shows as \n\n.
    for (const char c : m_text) {
        shown += c == '\r' || c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    m_reporter.Report("ali shown " + shown);
}
