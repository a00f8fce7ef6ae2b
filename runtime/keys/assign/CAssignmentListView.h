#pragma once

#include <string_view>

// What the Assignment Status Display key shows through its list key view:
// one row per assignment (the position's card name, the assignment number,
// the channel's caption). A key without such a view shows nothing. Main
// thread only.
class CAssignmentListView {
public:
    virtual ~CAssignmentListView() = default;

    virtual void ClearRows() = 0;
    virtual void AddRow(std::string_view position, int number, std::string_view channel) = 0;
};
