#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the ANI Message Display key shows through its caller id list key
// view: rows of received unit ids, newest on top, 16 at most. A key
// without such a view shows nothing. Main thread only.
class CCallerIdListView {
public:
    static constexpr int kMaxRows = 16;

    virtual ~CCallerIdListView() = default;

    // A row at the top: the caller name, then the shown columns' texts.
    virtual void AddMessage(std::string_view name, std::span<const std::string> columns) = 0;
    // Removes every row of that caller name.
    virtual void RemoveByName(std::string_view name) = 0;
    // The selected row's name with every row of that name removed; none
    // when no row is selected.
    virtual std::optional<std::string> TakeSelected() = 0;
};
