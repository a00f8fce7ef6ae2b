#pragma once

#include <string>

// What the TDD Message List key asks of its list key view: the selected
// stored message. A key without such a view has no selection. Main thread
// only.
class CTddMessageListView {
public:
    virtual ~CTddMessageListView() = default;

    // The selected row, -1 when none is selected.
    virtual int GetSelection() const = 0;
    // The text of the row; empty for a row that does not exist.
    virtual std::string GetMessageText(int row) const = 0;
};
