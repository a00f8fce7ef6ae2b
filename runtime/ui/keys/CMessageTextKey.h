#pragma once

#include <string>
#include <string_view>

#include "runtime/keys/console/CMessageBoxView.h"
#include "runtime/ui/keys/CScreenKey.h"

class CMessageBoxID2TextMap;

// The key view of a message box receive key: the text of its message box
// over the whole face, wrapped at words.
class CMessageTextKey : public CScreenKey, public CMessageBoxView {
public:
    // The message box key keeps at most this many characters.
    static constexpr size_t kMaxBoxKey = 7;

    // `texts` holds the message box texts by box id; it outlives the key.
    CMessageTextKey(CKelvoKey& key, CKeyDocument* document, const CMessageBoxID2TextMap& texts);

    // Draws the whole face (whatever band is asked for): the face colour,
    // then the text stored under the message box key, if any.
    void DrawCaption(int band, CKeyLook* look, CCanvas* canvas) override;

    // The message box id in decimal, as the message box handler sets it;
    // empty until then.
    void SetMessageBoxKey(std::string_view key) override;
    const std::string& GetMessageBoxKey() const { return m_strBoxKey; }

private:
    const CMessageBoxID2TextMap& m_texts;
    std::string m_strBoxKey;
};
