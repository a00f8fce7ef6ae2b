/*
 * Builds two code-to-name lists once, on first use, and hands out views of them. Row position
 * equals code, and the closing row has code -1, so a span is one row longer than its count of
 * codes.
 */
#include "editor/pages/cards/KeyingCodes.h"

#include <string>
#include <vector>

#include "model/cards/CardChoices.h"

namespace {

std::vector<CCodeName> MakeTable(size_t count, const char* (*name)(size_t)) {
    std::vector<CCodeName> table;
    for (size_t code = 0; code < count; ++code) {
        table.push_back({static_cast<int>(code), name(code)});
    }
    table.push_back({-1, nullptr});
    return table;
}

}  // namespace

std::span<const CCodeName> KeyingToneCodes() {
    static const std::vector<CCodeName> table = MakeTable(
        card_choices::kKeyingTone.size(), [](size_t code) { return card_choices::kKeyingTone[code]; });
    return table;
}

std::span<const CCodeName> DcCurrentCodes() {
    // The table's names point into these strings, so they must live as long as it does.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (uint32_t code = 0; code < kDcCurrentCodes; ++code) {
            all.push_back(DcCurrentText(code));
        }
        return all;
    }();
    static const std::vector<CCodeName> table =
        MakeTable(texts.size(), [](size_t code) { return texts[code].c_str(); });
    return table;
}
