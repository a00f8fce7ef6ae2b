/*
 * Checks how a raw ALI record becomes the text a key shows and how that text is painted. The
 * static formatter is run alone first, over a table of records and then an overlong one. After
 * that a key built from a stored display key takes text through SetText and SetAliRecord, which
 * share one stored text with ClearText. Painting is checked last on a recording canvas, which
 * needs Setup first because the font is derived there from the face width.
 */
#include "runtime/ui/keys/CAliTextKey.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kAliDisplayType = 134;

TEST(CAliTextKeyTest, RecordsAreFormattedIntoLinesOf32) {
    const std::string letters40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const std::string line32(32, 'x');
    const struct {
        std::string record;
        std::string text;
    } cases[] = {
        // Header, 40 letters, CR LF and the trailer.
        {"HHHH" + letters40 + "\r\nTTTTT", letters40.substr(0, 32) + "\r\n" + letters40.substr(32) + "\r\n"},
        {"", ""},
        {"12345678", ""},
        {"HHHHTTTTT", ""},
        {"HHHHaTTTTT", "a"},
        // Breaks before any text are dropped; each pair of line ends is one.
        {"HHHH\r\n\n\rab\r\rc\n\nd\n\re\r\n\r\nfTTTTT", "ab\r\nc\r\nd\r\ne\r\n\r\nf"},
        // A line of exactly 32 that ends in a line break breaks once.
        {"HHHH" + line32 + "\r\nyTTTTT", line32 + "\r\ny"},
        {"HHHH" + line32 + line32 + "TTTTT", line32 + "\r\n" + line32 + "\r\n"},
    };
    // The first 4 and last 5 characters never reach the text, so a record of 9 characters or fewer
    // gives an empty string. A full line of 32 gets its break at once, even when nothing follows
    // it.
    for (const auto& c : cases) {
        EXPECT_EQ(CAliTextKey::FormatAliRecord(c.record), c.text) << c.record;
    }
}

TEST(CAliTextKeyTest, LongRecordsAreReadTo1023CharactersAndTheTextCutThere) {
    // 1023 characters are read: the last 5 of those are the trailer.
    const std::string record = "HHHH" + std::string(2000, 'z');
    const std::string text = CAliTextKey::FormatAliRecord(record);
    // This leaves 1014 characters, which fill 31 lines of 32. With two characters for each break
    // the text would be 1014 + 62 = 1076 long, so the limit of 1023 cuts it.
    const size_t shown = 1023 - 4 - 5;
    const size_t breaks = shown / 32;
    EXPECT_EQ(text.size(), std::min<size_t>(shown + 2 * breaks, 1023));
    EXPECT_EQ(text.substr(0, 34), std::string(32, 'z') + "\r\n");

    auto stored = MakeDisplayKey(kAliDisplayType, 320, 200);
    CAliTextKey key(*stored, nullptr);
    key.SetText(std::string(1500, 'q'));
    EXPECT_EQ(key.GetText().size(), 1023u);
    key.SetAliRecord("HHHH" + std::string(40, 'w') + "TTTTT");
    EXPECT_EQ(key.GetText(), std::string(32, 'w') + "\r\n" + std::string(8, 'w'));
    // Five characters cannot hold header and trailer, so the text of the previous record is
    // replaced by nothing rather than kept.
    key.SetAliRecord("short");
    EXPECT_EQ(key.GetText(), "");
    key.SetText("x");
    key.ClearText();
    EXPECT_EQ(key.GetText(), "");
}

TEST(CAliTextKeyTest, PaintsTheRaisedFaceThenTheTextFromItsTopLeft) {
    // 336 wide: face 320 wide, 10 pixels a character.
    auto stored = MakeDisplayKey(kAliDisplayType, 336, 200);
    stored->m_offLook.m_crTextColour = 0x00FF00;
    CAliTextKey key(*stored, nullptr);
    EXPECT_EQ(key.Setup(0, nullptr), 1);
    EXPECT_EQ(key.Font(), (CFontSpec{"Courier New", 20, 10, FW_NORMAL}));
    key.SetAliRecord("HHHH1 MAIN ST\r\nANYTOWNTTTTT");

    CRecordingCanvas canvas;
    const CFontSpec fontBefore = canvas.GetFont();
    key.Draw(&canvas);
    const auto polygons = canvas.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 2u);
    const auto texts = canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "1 MAIN ST\r\nANYTOWN");
    // Without DT_SINGLELINE, DT_VCENTER does not centre, so the text starts at the top and its CR
    // LF pairs break the lines.
    EXPECT_EQ(texts[0].format, DT_VCENTER);
    EXPECT_EQ(texts[0].args, Args(key.UpLook().face));
    EXPECT_EQ(texts[0].font, key.Font());
    EXPECT_EQ(texts[0].textColour, 0x00FF00u);
    EXPECT_EQ(texts[0].bkMode, BkMode::Transparent);
    // The canvas is left as found.
    EXPECT_EQ(canvas.GetFont(), fontBefore);
    EXPECT_EQ(canvas.GetBkMode(), BkMode::Opaque);
}

}  // namespace
