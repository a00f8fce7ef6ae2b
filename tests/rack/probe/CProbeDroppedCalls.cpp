/*
 * Builds a dropped-call queue key and a clear key, and runs the clear key's press flow on demand.
 * The rows live in the queue key's view, a plain list of strings: the constructor fills it,
 * deletions come through its DeleteRow, and ReportRows compares its length with the one last
 * reported. Rows can also go without ClearFirst being called, so ReportRows has to be called from
 * outside as well to notice that.
 */
#include "tests/rack/probe/CProbeDroppedCalls.h"

#include <strings.h>

#include <string_view>

#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/E911Choices.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/e911/CAliListView.h"
#include "runtime/keys/e911/CE911CallQueueCommandHndlr.h"
#include "runtime/keys/e911/CE911CallQueueDisplayHndlr.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "tests/rack/probe/CProbeKeyView.h"
#include "tests/rack/probe/CProbeReporter.h"

namespace {

// A list of the first column of each row.
class CProbeQueueView final : public CProbeKeyView, public CAliListView {
public:
    using CProbeKeyView::CProbeKeyView;

    void AddRow(std::string_view first, std::string_view, std::string_view) override {
        m_rows.emplace_back(first);
    }
    // Comparing the lengths first rules out a match on a mere prefix, and strncasecmp needs no
    // terminating zero, which a string_view may lack. Case is ignored, the first match wins, and
    // -1 means none.
    int FindRow(std::string_view text) const override {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].size() == text.size() &&
                strncasecmp(m_rows[i].data(), text.data(), text.size()) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void SetAliColumns(int, std::string_view) override {}
    void DeleteRow(int row) override {
        if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) {
            m_rows.erase(m_rows.begin() + row);
            // Deleting shifts the rows behind it, so a kept index could point at another caller:
            // with row 2 selected, removing row 0 would leave the index on the former row 3.
            m_nSelected = -1;
        }
    }
    int GetSelectedRow() const override { return m_nSelected; }
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    std::string GetRowText(int row) const override {
        return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)] : "";
    }

    std::vector<std::string> m_rows;
    int m_nSelected = -1;
};

}  // namespace

CProbeDroppedCalls::CProbeDroppedCalls(CProbeReporter& reporter, const std::vector<std::string>& numbers)
    : m_reporter(reporter) {
    auto queue = std::make_unique<CE911CallQueueDisplay>();
    queue->m_nQueueType = E911_QUEUE_DROPPED;
    auto view = std::make_unique<CProbeQueueView>(std::move(queue));
    for (const std::string& number : numbers) {
        // FindRow compares whole texts, so a caller is found here only when sought in this same
        // formatted form.
        view->m_rows.push_back(FormatPhoneNumber(number));
    }
    m_queueKey = std::make_unique<CRtFunction>(std::move(view));
    m_queueKey->InstallHandler(std::make_unique<CE911CallQueueDisplayHndlr>());
    m_clearKey = std::make_unique<CRtFunction>(
        std::make_unique<CProbeKeyView>(std::make_unique<CE911CallQueueClear>()));
    m_clearKey->InstallHandler(std::make_unique<CE911CallQueueClearHndlr>());
    // m_nReported starts at -1, so this call reports even an empty queue, as "dropped rows 0".
    ReportRows();
}

CProbeDroppedCalls::~CProbeDroppedCalls() = default;

void CProbeDroppedCalls::ClearFirst() {
    // The selection is set even on an empty list, where GetRowText(0) then gives an empty string.
    dynamic_cast<CProbeQueueView&>(*m_queueKey->GetKeyView()).m_nSelected = 0;
    // Event 1 is the press and 0 the release; the key gets both, as from a real touch, before the
    // length is compared.
    RunKeyPressFlow(*m_clearKey, 1, nullptr);
    RunKeyPressFlow(*m_clearKey, 0, nullptr);
    ReportRows();
}

void CProbeDroppedCalls::ReportRows() {
    const int rows = dynamic_cast<const CProbeQueueView&>(*m_queueKey->GetKeyView()).GetRowCount();
    if (rows != m_nReported) {
        m_nReported = rows;
        m_reporter.Report("dropped rows " + std::to_string(rows));
    }
}
