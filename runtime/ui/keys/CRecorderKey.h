#pragma once

#include <string>
#include <string_view>

#include "runtime/keys/console/CRecorderTextView.h"
#include "runtime/ui/keys/CScreenKey.h"

// The key view of an external recorder's display: one text over the whole
// face in the fixed-pitch font, wrapped at words.
class CRecorderKey : public CScreenKey, public CRecorderTextView {
public:
    // The text keeps at most this many characters.
    static constexpr size_t kMaxText = 40;

    // The text starts as the up look's caption.
    CRecorderKey(CKelvoKey& key, CKeyDocument* document);

    // Draws the whole face (whatever band is asked for): the face colour,
    // then the text from the top left.
    void DrawCaption(int band, CKeyLook* look, CCanvas* canvas) override;

    // Takes the first `length` characters of the text (at most 40); with
    // redraw the face is redrawn on the view in the up look, whatever state
    // the key shows.
    void SetText(std::string_view text, int length, int redraw) override;
    const std::string& GetText() const { return m_strText; }

private:
    std::string m_strText;
};
