#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/keys/ani/CCallerIdListView.h"
#include "runtime/ui/keys/CReportListKey.h"

// The caller message display: the newest 16 callers on top, in large bold
// letters, with the columns the key's settings show.
class CCallerIdListKey : public CReportListKey, public CCallerIdListView {
public:
    using CReportListKey::CReportListKey;

    // Needs the key's message display settings, else 0; columns "Caller
    // Name", then those shown of "Time", "Date", "Caller ID" and "Group".
    int Setup(int initialValue, QWidget* parentView) override;

    void AddMessage(std::string_view name, std::span<const std::string> columns) override;
    void RemoveByName(std::string_view name) override;
    std::optional<std::string> TakeSelected() override;
};
