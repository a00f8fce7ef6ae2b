#pragma once

#include <string_view>

// What the external recorder's display key asks of its key view: the text
// the recorder sent, shown over the key's face. A key without such a view
// shows nothing. Main thread only.
class CRecorderTextView {
public:
    virtual ~CRecorderTextView() = default;
    // Takes the first `length` characters of the text; with redraw the face
    // is drawn again at once.
    virtual void SetText(std::string_view text, int length, int redraw) = 0;
};
