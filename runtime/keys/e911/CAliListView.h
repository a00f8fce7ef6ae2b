#pragma once

#include <string>
#include <string_view>

// What the E911 call queue display key asks of its list key view: rows of a
// queue of calls, found by their first column, with the caller's ALI fields
// in the columns from 3 on. A key without such a view shows no queue. Main
// thread only.
class CAliListView {
public:
    virtual ~CAliListView() = default;

    // Appends a row with the texts in columns 0, 2 and 1 (note the order).
    virtual void AddRow(std::string_view first, std::string_view third, std::string_view second) = 0;
    // The first row whose first column equals the text, not case
    // sensitive; -1 when none.
    virtual int FindRow(std::string_view text) const = 0;
    // Fills the row's ALI columns from an ALI record, each shown field as
    // far as the record holds it.
    virtual void SetAliColumns(int row, std::string_view record) = 0;
    // Nothing for a row that does not exist.
    virtual void DeleteRow(int row) = 0;
    // The first selected row; -1 when none is selected.
    virtual int GetSelectedRow() const = 0;
    virtual int GetRowCount() const = 0;
    // The row's first column; empty for a row that does not exist.
    virtual std::string GetRowText(int row) const = 0;
};
