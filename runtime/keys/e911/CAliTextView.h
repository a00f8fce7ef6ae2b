#pragma once

#include <string>
#include <string_view>

// What the ALI Display key shows through its ALI text key view: the
// caller's location record. A key without such a view shows nothing.
// Main thread only.
class CAliTextView {
public:
    virtual ~CAliTextView() = default;

    // Stores a raw ALI record as the shown text (nothing is redrawn).
    virtual void SetAliRecord(std::string_view record) = 0;
    // Empties the shown text (nothing is redrawn).
    virtual void ClearText() = 0;
    // The text shown, as formatted from the record.
    virtual const std::string& GetText() const = 0;
};
