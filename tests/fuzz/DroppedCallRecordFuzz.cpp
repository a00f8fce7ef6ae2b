// The network server's dropped-call record over any bytes, through the
// dropped call queue display key that loads it, and the same bytes as a
// dropped-call clear command from another position. A record may lie in its
// count and leave its numbers unterminated: the key must add exactly the
// entries the bytes hold, every number within its field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/E911Choices.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/e911/CAliListView.h"
#include "runtime/keys/e911/CE911CallQueueDisplayHndlr.h"
#include "runtime/keys/e911/DroppedCallRecord.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Keeps the first columns of the rows added.
class CFuzzListView : public CTestKeyView, public CAliListView {
public:
    using CTestKeyView::CTestKeyView;
    void AddRow(std::string_view first, std::string_view, std::string_view) override {
        m_rows.emplace_back(first);
    }
    int FindRow(std::string_view) const override { return -1; }
    void SetAliColumns(int, std::string_view) override {}
    void DeleteRow(int) override {}
    int GetSelectedRow() const override { return -1; }
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    std::string GetRowText(int) const override { return {}; }
    std::vector<std::string> m_rows;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = FuzzInput(data, size);

    DroppedCall::SRecord record;
    const bool parsed = DroppedCall::ParseRecord(input, record);
    if (parsed != (size >= DroppedCall::kRecordEntriesOffset)) {
        Fail("a record was refused or taken against its size");
    }
    if (parsed && record.entries.size() > (size - DroppedCall::kRecordEntriesOffset) / 40) {
        Fail("more entries than the bytes hold");
    }
    for (const DroppedCall::SEntry& entry : record.entries) {
        if (entry.number.size() > DroppedCall::kRecordNumberWidth ||
            entry.number.find('\0') != std::string::npos) {
            Fail("a number reaches past its field");
        }
    }

    // The key of the record's group loads every entry.
    auto function = std::make_unique<CE911CallQueueDisplay>();
    function->m_nQueueType = E911_QUEUE_DROPPED;
    function->m_nGroup = record.group;
    CRtFunction key(std::make_unique<CFuzzListView>(std::move(function), 0));
    key.CreateHandler(0);
    const SAbandonedCallData datagram{std::string(input.begin(), input.end())};
    key.GetHandler()->OnNotify(CE911CallQueueDisplayHndlr::kFunctionType,
                               CE911CallQueueDisplayHndlr::kEventServerRecord,
                               reinterpret_cast<intptr_t>(&datagram), nullptr);
    const auto& rows = dynamic_cast<const CFuzzListView&>(*key.GetKeyView()).m_rows;
    if (rows.size() != record.entries.size()) {
        Fail("the key did not show the record's entries");
    }

    const std::string cleared = DroppedCall::ClearedNumber(input);
    if (cleared.size() > DroppedCall::kClearNumberWidth || cleared.find('\0') != std::string::npos) {
        Fail("a cleared number reaches past its field");
    }
    return 0;
}
