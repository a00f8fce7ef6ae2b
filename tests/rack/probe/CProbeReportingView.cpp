/*
 * Setter calls on the key become report lines only when they change something: each such method
 * compares the new value with the one held, stores it and then reports it. The plain caption is
 * the exception, cut to its field size and stored in silence. Every line starts with the name
 * given at construction.
 */
#include "tests/rack/probe/CProbeReportingView.h"

#include <utility>

#include "tests/rack/probe/CProbeReporter.h"

namespace {

// The latched (down) look and its caption attribute.
constexpr short kLatchedLook = 1;
constexpr short kCaptionCode = 12;
// Key captions are fixed fields of 31 characters.
constexpr size_t kCaptionSize = 31;

}  // namespace

CProbeReportingView::CProbeReportingView(CProbeReporter& reporter, std::string name,
                                         std::unique_ptr<CData> function, std::string caption)
    : CProbeKeyView(std::move(function)), m_reporter(reporter), m_name(std::move(name)) {
    SetCaption(caption);
}

// The state is read before the base call, since afterwards GetState may already give the new one.
void CProbeReportingView::SetState(int state, CCanvas* dc, int redraw) {
    const int before = GetState();
    CProbeKeyView::SetState(state, dc, redraw);
    if (state != before) {
        m_reporter.Report(m_name + " state " + std::to_string(state));
    }
}

void CProbeReportingView::SetFlashing(int on) {
    if (on != m_nFlashing) {
        m_nFlashing = on;
        m_reporter.Report(m_name + " flashing " + std::to_string(on));
    }
}

int CProbeReportingView::SetAttributeText(short look, short code, std::string_view text) {
    if (look == kLatchedLook && code == kCaptionCode && text != m_latchedCaption) {
        m_latchedCaption = std::string(text);
        // An empty text is stored without a line, so A, then empty, then A again reports A twice.
        if (!m_latchedCaption.empty()) {
            m_reporter.Report(m_name + " caption " + m_latchedCaption);
        }
    }
    return 1;
}

void CProbeReportingView::SetCaption(std::string_view text) {
    m_caption = std::string(text.substr(0, kCaptionSize));
}

int CProbeReportingView::SetStatusLine(int n, std::string_view text, uint32_t, uint32_t) {
    // try_emplace adds an empty text for a new line, so `added` is what gets an empty first text
    // reported.
    auto [line, added] = m_statusLines.try_emplace(n);
    if (added || line->second != text) {
        line->second = std::string(text);
        m_reporter.Report(m_name + " status " + std::to_string(n) + " " + line->second);
    }
    return 1;
}

void CProbeReportingView::ClearStatusLine(int n) {
    if (m_statusLines.erase(n) != 0) {
        m_reporter.Report(m_name + " status " + std::to_string(n) + " clear");
    }
}
