#pragma once

#include <string_view>

// A key view that holds a list control (rows of text with an image and
// sub-item columns): the display keys that list channels or unit ids show
// through it. A key without such a view shows nothing. Main thread only.
class CListControlView {
public:
    virtual ~CListControlView() = default;

    virtual void DeleteAllItems() = 0;
    // Inserts a row before `row` (at the end when row is the count).
    virtual void InsertItem(int row, std::string_view text, int image) = 0;
    // Sets column `column` (1 and up) of a row.
    virtual void SetItemText(int row, int column, std::string_view text) = 0;
    virtual void DeleteItem(int row) = 0;
    virtual void EnsureVisible(int row) = 0;
    virtual int GetItemCount() const = 0;
};
