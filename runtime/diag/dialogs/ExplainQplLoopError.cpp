/*
 * Turns a loop error code into its two lines through a table and shows their texts, refusing codes
 * outside the table.
 */
#include "runtime/diag/dialogs/ExplainQplLoopError.h"

#include <array>
#include <optional>
#include <utility>

#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/CSrcDstResultDlg.h"

namespace {

constexpr int kFirstLoopError = 150;
// The source and destination line (from 0) of each loop error from 150 on.
constexpr std::array<std::pair<int, int>, 12> kLoopPairs{
    {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}}};

}  // namespace

bool ExplainQplLoopError(QWidget* parent, const CErrorLog& log, int recordIndex) {
    const std::optional<CErrorRecord> record = log.GetRecord(recordIndex);
    if (!record) {
        return false;
    }
    const int at = record->code - kFirstLoopError;
    if (at < 0 || at >= static_cast<int>(kLoopPairs.size())) {
        return false;
    }
    const auto [source, destination] = kLoopPairs[static_cast<size_t>(at)];
    CSrcDstResultDlg::Run(parent, source, destination);
    return true;
}
