#pragma once

#include <string_view>

// What the Encoder Stack key asks of its key view (a list box under a title
// line): one line per stacked page, in stack order. A key without such a
// view shows nothing. Main thread only.
class CEncoderStackView {
public:
    virtual ~CEncoderStackView() = default;

    // At most 41 characters are shown.
    virtual void SetTitle(std::string_view title) = 0;
    // Line n (0-based) is replaced by the text; -1 appends. The selection
    // is cleared either way.
    virtual void SetLine(std::string_view text, int n) = 0;
    // Nothing without lines.
    virtual void DeleteLastLine() = 0;
    virtual void ClearLines() = 0;
    // Nothing without a selected line.
    virtual void DeleteSelectedLine() = 0;
    // The selected line; -1 when none.
    virtual int GetSelection() const = 0;
};
