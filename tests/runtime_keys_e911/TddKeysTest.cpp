/*
 * Checks how TDD text is encoded, sent and shown, from single character codes up to the packets
 * the keys put on the phone line. The first tests call the encoder and its code tables directly.
 * The later ones build keys over a recording view, usually put a line on line in a chosen TDD
 * mode, and drive the handlers through CanPress, OnKey and OnNotify. Results are read from what
 * the fixture collects: packets, message codes, posts and view calls. Reading packets also removes
 * them, so a check sees just what was sent since the previous one, and the order of steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/functions/CE911TddKeyEntry.h"
#include "model/functions/CE911TddKeyboard.h"
#include "model/functions/CE911TddMessageList.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/e911/CE911TddDisplayHndlr.h"
#include "runtime/keys/e911/CE911TddMessageListHndlr.h"
#include "runtime/keys/e911/CE911TddModeHndlr.h"
#include "runtime/keys/e911/CTddMessageListView.h"
#include "runtime/keys/e911/CTddTextView.h"
#include "runtime/keys/e911/TddCodes.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTestKeyView.h"
#include "tests/support/HexText.h"

namespace {

// The buffer starts out as 0xEE, which is above the TDD codes expected here, and is then cut to
// the count the encoder returns. If that count were larger than what was really written, EE bytes
// would stay in the result and fail the comparison. A smaller size imitates an output with little
// room.
Bytes Encode(std::string_view text, size_t size = CE911TddDisplayHndlr::kTddTextMax) {
    Bytes out(size, 0xEE);
    out.resize(CE911TddDisplayHndlr::EncodeBaudot(text, out));
    return out;
}

// A TDD key view: keeps the panes' calls as texts ("R:c", "S:text",
// "clear", "set:received|sent") and offers a message list selection.
class CTddTestView : public CTestKeyView, public CTddTextView, public CTddMessageListView {
public:
    using CTestKeyView::CTestKeyView;

    void AppendReceivedChar(char c) override { m_calls.push_back(std::string("R:") + c); }
    void AppendSentText(std::string_view text) override { m_calls.push_back("S:" + std::string(text)); }
    void ClearTexts() override { m_calls.emplace_back("clear"); }
    void SetTexts(std::string_view received, std::string_view sent) override {
        m_calls.push_back("set:" + std::string(received) + "|" + std::string(sent));
    }
    int GetSelection() const override { return m_nSelection; }
    // A row outside m_messages, including the -1 that means no selection, gives an empty text
    // instead of reading past the vector.
    std::string GetMessageText(int row) const override {
        return row >= 0 && static_cast<size_t>(row) < m_messages.size() ? m_messages[static_cast<size_t>(row)]
                                                                        : "";
    }

    // The panes share one list, so a test can also assert the order of calls across them, such as
    // "clear" coming before "set:Q|".
    std::vector<std::string> m_calls;
    std::vector<std::string> m_messages;
    int m_nSelection = -1;
};

}  // namespace

TEST(TddCodesTest, EncodesWithTheShiftEachCharacterNeeds) {
    struct Case {
        const char* text;
        Bytes codes;
    };
    // The output opens with the letters shift 31, even for an empty text, and another shift
    // follows only when the character set changes. In "Hello 123" the space is 4 without a shift,
    // then a single 27 covers 23, 19 and 1. That last 1 is the digit 3, while the 1 near the start
    // is E: the shift in force decides what a code means.
    const std::vector<Case> cases = {
        // Space needs no shift; the digits one figures shift.
        {"Hello 123", {31, 20, 1, 18, 18, 24, 4, 27, 23, 19, 1}},
        {"HELLO 123", {31, 20, 1, 18, 18, 24, 4, 27, 23, 19, 1}},
        // Back to letters after figures; line feed and return keep the shift.
        {"1a\r\n2", {31, 27, 23, 31, 3, 8, 2, 27, 19}},
        // '@' is sent as X; a character without a code of its own as 4.
        {"@_~", {31, 29, 4, 4}},
        {"*?", {31, 27, 4, 25}},
        {"", {31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encode(c.text), c.codes);
    }
}

TEST(TddCodesTest, TheRowsHoldEveryCharacterOfTheTables) {
    // Characters in one string share a code, so '(' and '[' both go out as 15. '*' has the same
    // code 4 as a space but still counts as a figures character, which is why "*?" above needs a
    // 27 first.
    const std::vector<std::pair<const char*, uint8_t>> figures = {
        {"3", 1},     {"-", 3},   {"'`", 5},  {"8", 6},     {"7", 7},     {"#$", 9}, {"4", 10},
        {"^", 11},    {",", 12},  {"!|", 13}, {":", 14},    {"(<[{", 15}, {"5", 16}, {"\"", 17},
        {")>]}", 18}, {"2", 19},  {"=", 20},  {"6", 21},    {"0", 22},    {"1", 23}, {"9", 24},
        {"?", 25},    {"&+", 26}, {".", 28},  {"%/\\", 29}, {";", 30},    {"*", 4},
    };
    std::string all;
    for (const auto& [characters, code] : figures) {
        for (const char* c = characters; *c != 0; ++c) {
            SCOPED_TRACE(*c);
            EXPECT_TRUE(IsTddFiguresChar(*c));
            EXPECT_EQ(TddFiguresCode(*c), code);
            all += *c;
        }
    }
    // Exactly those characters are figures characters.
    for (int c = 1; c < 256; ++c) {
        // Zero is left out because it ends the strings above. Where char is signed, values from
        // 128 up become negative, so the lookup is tried with those as well. Space, return and
        // line feed must come out false, since they are sent under either shift.
        const char ch = static_cast<char>(c);
        EXPECT_EQ(IsTddFiguresChar(ch), all.find(ch) != std::string::npos) << c;
    }
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The position gives the letter: the first entry is A with 3, the last is Z with 17.
    const Bytes codes = {3,  25, 14, 9,  1,  13, 26, 20, 6,  11, 15, 18, 28,
                         12, 24, 22, 23, 10, 5,  16, 7,  30, 19, 29, 21, 17};
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(TddLettersCode(letters[i]), codes[i]) << letters[i];
    }
    // A lower case letter falls back to 4, so the encoder has to raise the text to upper case
    // before this lookup. The equal codes for "Hello" and "HELLO" depend on that.
    EXPECT_EQ(TddLettersCode('a'), 4) << "only upper case has a letters code";
}

TEST(TddCodesTest, AFullOutputStopsAndNeverEndsOnAShift) {
    // The opening shift takes one of the three bytes, so A and B fit and C is dropped.
    EXPECT_EQ(Encode("ABC", 3), (Bytes{31, 3, 25}));
    // The figures shift and the 1 do not both fit in the last byte.
    EXPECT_EQ(Encode("AB1", 4), (Bytes{31, 3, 25}));
    // One more byte is enough for the pair 27, 23. A shift is written only together with the
    // character it belongs to.
    EXPECT_EQ(Encode("AB1", 5), (Bytes{31, 3, 25, 27, 23}));
    // With no room at all, even the opening shift is left out.
    EXPECT_TRUE(Encode("A", 0).empty());
    // A long text fills the 79 bytes.
    EXPECT_EQ(Encode(std::string(200, 'E')).size(), 79U);
    // The bytes are 31, 27 and then 77 times 23. The other 1s no longer fit, nor does the A with
    // its letters shift, so the last byte is the code of a digit.
    const Bytes mixed = Encode(std::string(100, '1') + "A");
    ASSERT_EQ(mixed.size(), 79U);
    EXPECT_EQ(mixed[78], 23);
}

// The TDD keys on the phone line fixture: the QTI at 0x25 and its lines.
class CTddKeysTest : public CPhoneLineTest {
protected:
    // The view takes over the data and the key takes over the view, so model fields such as a
    // group or position must be set before the data is passed in. CreateHandler runs here because
    // the tests fetch the handler right away.
    std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTddTestView>(std::move(data), 2));
        key->CreateHandler(0);
        return key;
    }
    // The cast is to a reference, so a key over another kind of view throws std::bad_cast instead
    // of giving a null pointer. The result is valid only while the key lives.
    static CTddTestView& View(const CRtFunction& key) {
        return dynamic_cast<CTddTestView&>(*key.GetKeyView());
    }

    // E2 on line here in TDD mode (code mode, carry-over mode).
    static CPhoneLine* OnLineInTdd(int32_t mode = 1, int32_t carry = 0, const char* name = "E2") {
        PutOnLine(Line(name));
        // Code mode 1 sends Baudot, 2 sends ASCII and 0 is TDD off. Carry 2 is what the VCO key
        // switches on, 1 is what the HCO key switches on, and 0 is neither.
        Line(name)->SetTddMode(mode, carry);
        return Line(name);
    }
    // Comparing the result with a one-element list also proves that no second phone packet went
    // out since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> texts;
        for (const Bytes& packet : TakePackets(CPhoneLineManager::kOpPhone)) {
            texts.push_back(HexText(packet));
        }
        return texts;
    }

    CRecordingServices m_posts;
};

TEST_F(CTddKeysTest, SendsHelloInBaudotAndRawInAscii) {
    CE911TddDisplayHndlr display;
    // The text field is 80 bytes whatever the text. The Baudot form fills 11 with codes and leaves
    // these 69 zeros; the nine ASCII characters leave 71, hence the two extra zeros in the second
    // expectation.
    const std::string tail69 = [] {
        std::string zeros;
        for (int i = 0; i < 69; ++i) {
            zeros += " 00";
        }
        return zeros;
    }();

    display.SendTddText(*OnLineInTdd(1), "Hello 123");
    EXPECT_EQ(Sent(),
              std::vector<std::string>{"00 25 00 34 5E 68 51 02 1F 14 01 12 12 18 04 1B 17 13 01" + tail69});

    display.SendTddText(*OnLineInTdd(2), "Hello 123");
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 25 00 34 5E 68 51 02 48 65 6C 6C 6F 20 31 32 33" + tail69 +
                                               " 00 00"});

    // An ASCII text goes cut to 79 characters, the last byte staying 0.
    display.SendTddText(*OnLineInTdd(2), std::string(100, 'x'));
    const std::vector<Bytes> packets = TakePackets();
    ASSERT_EQ(packets.size(), 1U);
    // The seventh byte is the 0x51 seen above, which is 81: the 02 and the 80-byte text field. The
    // text itself therefore starts at offset 8, where the count below begins.
    ASSERT_EQ(packets[0].size(), 7U + 81U);
    EXPECT_EQ(std::count(packets[0].begin() + 8, packets[0].end(), 'x'), 79);
    EXPECT_EQ(packets[0].back(), 0);
}

TEST_F(CTddKeysTest, AMessageIsSentAndShownOnlyInTddModeAndWhenThePreviousHasGone) {
    auto key = Key(Function(CE911TddDisplayHndlr::kFunctionType, BIND_NONE));
    CKeyPressHndlr* display = key->GetHandler();
    ASSERT_NE(dynamic_cast<CE911TddDisplayHndlr*>(display), nullptr);
    auto notify = [&](const char* text) {
        display->OnNotify(CE911TddDisplayHndlr::kFunctionType, CE911TddDisplayHndlr::kEventSendMessage, 0,
                          text);
    };

    // No line on line: nothing at all.
    notify("GA");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_messages.m_codes.empty());

    // A line that is on line but not in TDD mode is refused with 1612, whereas having no line at
    // all stays silent.
    PutOnLine(Line("E2"));
    notify("GA");
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1612});
    EXPECT_TRUE(Sent().empty());

    Line("E2")->SetTddMode(1, 0);
    notify("help is coming");
    EXPECT_EQ(Sent().size(), 1U);
    EXPECT_EQ(View(*key).m_calls, std::vector<std::string>{"S:help is coming"});

    // 14 characters at 5 a second: 2.8 s before the next may go.
    notify("GA");
    // The early text is refused with 1613 and leaves no trace in the view. Ticks are milliseconds,
    // so 2900 of them pass the 2800 needed, and the repeated "GA" is then both sent and shown.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1612, 1613}));
    EXPECT_TRUE(Sent().empty());
    m_clock.AdvanceTicks(2900);
    notify("GA");
    EXPECT_EQ(Sent().size(), 1U);
    EXPECT_EQ(View(*key).m_calls, (std::vector<std::string>{"S:help is coming", "S:GA"}));

    // Demo Mode only shows it.
    ThePositionState().SetState(PS_DEMO_MODE);
    // The clock has not moved since "GA" was sent, so this also shows that Demo Mode does not
    // apply the wait.
    notify("demo");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(View(*key).m_calls.back(), "S:demo");
}

TEST_F(CTddKeysTest, TheDisplayShowsReceivedCharactersAndTheLinesTexts) {
    auto key = Key(Function(CE911TddDisplayHndlr::kFunctionType, BIND_NONE));
    CKeyPressHndlr* display = key->GetHandler();
    const int type = CE911TddDisplayHndlr::kFunctionType;

    // Nothing without an E911 line on line; a QPL line does not count.
    display->OnNotify(type, CE911TddDisplayHndlr::kEventCharReceived, 'A', nullptr);
    PutOnLine(Line("P1"));
    display->OnNotify(type, CE911TddDisplayHndlr::kEventCharReceived, 'A', nullptr);
    EXPECT_TRUE(View(*key).m_calls.empty());
    // P1 goes idle so that E2 is the line on line when the same event is repeated.
    Line("P1")->SetLineState(CPhoneLineManager::kLineIdle);

    OnLineInTdd(2);
    display->OnNotify(type, CE911TddDisplayHndlr::kEventCharReceived, 'A', nullptr);
    char c = 0;
    // Q is stored in the line's own received text, while the A notified above was only drawn. The
    // line online event reloads the view from the line, so A is gone afterwards and Q remains,
    // with nothing after the bar because no text was sent.
    Line("E2")->AddTddChar('Q', 2, c);
    display->OnNotify(type, CE911TddDisplayHndlr::kEventLineOnline, 0, nullptr);
    EXPECT_EQ(View(*key).m_calls, (std::vector<std::string>{"R:A", "clear", "set:Q|"}));

    // Event 23 sends the text as it is, with nothing shown.
    display->OnNotify(type, CE911TddDisplayHndlr::kEventSendText, 0, "ok");
    EXPECT_EQ(Sent().size(), 1U);
    EXPECT_EQ(View(*key).m_calls.size(), 3U);
}

TEST_F(CTddKeysTest, EachModeKeySendsItsChangeWithTheLinesOtherField) {
    struct Case {
        int type;
        int event;
        int32_t code;
        int32_t carry;
        const char* payload;
    };
    // The payload is 02, the code mode, then the carry-over mode. The toggle sends carry 0 both
    // ways, even though the line has 2. The other keys change one field and copy the other: on a
    // line at 1/2, switching to ASCII gives 02 02 02 and switching VCO off gives 02 01 00.
    const std::vector<Case> cases = {
        {CE911TddModeHndlr::kFunctionType, 1, 1, 2, "02 01 00"},
        {CE911TddModeHndlr::kFunctionType, 0, 1, 2, "02 00 00"},
        {CE911TddBaudotAsciiHndlr::kFunctionType, 1, 1, 2, "02 02 02"},
        {CE911TddBaudotAsciiHndlr::kFunctionType, 0, 2, 1, "02 01 01"},
        {CE911TddVcoHndlr::kFunctionType, 1, 2, 0, "02 02 02"},
        {CE911TddVcoHndlr::kFunctionType, 0, 1, 2, "02 01 00"},
        {CE911TddHcoHndlr::kFunctionType, 1, 1, 0, "02 01 01"},
        {CE911TddHcoHndlr::kFunctionType, 0, 2, 1, "02 02 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.event));
        OnLineInTdd(c.code, c.carry);
        auto key = Key(Function(static_cast<uint16_t>(c.type), BIND_NONE));
        int event = c.event;
        ASSERT_EQ(key->GetHandler()->CanPress(event), 1);
        key->GetHandler()->OnKey(key->GetKeyView(), event, nullptr, 0);
        EXPECT_EQ(Sent(), std::vector<std::string>{std::string("00 25 00 34 5E 58 03 ") + c.payload});
    }
}

TEST_F(CTddKeysTest, ModeKeysRefuseWhatTheLineDoesNotAllow) {
    constexpr int kToggle = CE911TddModeHndlr::kFunctionType;
    constexpr int kBaudot = CE911TddBaudotAsciiHndlr::kFunctionType;
    constexpr int kVco = CE911TddVcoHndlr::kFunctionType;
    struct Case {
        const char* name;
        int type;
        int event;
        const char* line;  // on line here; null for none
        int32_t tdd;       // code mode (0: TDD off)
        bool conference;
        int message;  // 0: accepted
    };
    // Switching the toggle on needs an E911 line outside a conference, but switching it off is
    // accepted on a QPL or conferenced line. The Baudot key refuses both of those even for event
    // 0. VCO checks the TDD mode only on a QPL line, so P1 with TDD off gives 1612 while E2
    // passes, and switching VCO off is accepted without any line.
    const std::vector<Case> cases = {
        {"toggle without line", kToggle, 1, nullptr, 0, false, 1610},
        {"toggle off without line", kToggle, 0, nullptr, 0, false, 1610},
        {"toggle on a QPL line", kToggle, 1, "P1", 0, false, 1610},
        {"toggle off on a QPL line", kToggle, 0, "P1", 1, false, 0},
        {"toggle on while conferenced", kToggle, 1, "E2", 0, true, 1611},
        {"toggle off while conferenced", kToggle, 0, "E2", 1, true, 0},
        {"toggle on", kToggle, 1, "E2", 0, false, 0},
        {"baudot without line", kBaudot, 1, nullptr, 0, false, 1610},
        {"baudot on a QPL line", kBaudot, 0, "P1", 1, false, 1610},
        {"baudot with TDD off", kBaudot, 1, "E2", 0, false, 1612},
        {"baudot while conferenced", kBaudot, 0, "E2", 1, true, 1611},
        {"baudot", kBaudot, 1, "E2", 1, false, 0},
        {"vco without line", kVco, 1, nullptr, 0, false, 1610},
        {"vco on a QPL line not in TDD", kVco, 1, "P1", 0, false, 1612},
        {"vco on a QPL line in TDD", kVco, 1, "P1", 1, false, 0},
        {"vco on an E911 line with TDD off", kVco, 1, "E2", 0, false, 0},
        {"vco switched off without line", kVco, 0, nullptr, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so a line or conference left over from the previous row
        // would otherwise decide the result.
        Manager().Reset();
        for (const char* name : {"E2", "P1"}) {
            Line(name)->SetLineState(CPhoneLineManager::kLineIdle);
        }
        if (c.line != nullptr) {
            PutOnLine(Line(c.line));
            Line(c.line)->SetTddMode(c.tdd, 0);
            if (c.conference) {
                Manager().Conference().AddConferenceLine(Line(c.line));
            }
        }
        TakePackets();
        // Clearing comes after the setup, so the codes compared below are those CanPress itself
        // reported.
        m_messages.m_codes.clear();
        auto key = Key(Function(static_cast<uint16_t>(c.type), BIND_NONE));
        int event = c.event;
        EXPECT_EQ(key->GetHandler()->CanPress(event), c.message == 0 ? 1 : 0);
        EXPECT_EQ(m_messages.m_codes, c.message == 0 ? std::vector<int>{} : std::vector<int>{c.message});
    }
}

TEST_F(CTddKeysTest, ModeKeysShowTheLinesReportedState) {
    constexpr int kToggle = CE911TddModeHndlr::kFunctionType;
    constexpr int kBaudot = CE911TddBaudotAsciiHndlr::kFunctionType;
    constexpr int kVco = CE911TddVcoHndlr::kFunctionType;
    constexpr int kHco = CE911TddHcoHndlr::kFunctionType;
    struct Case {
        int32_t code;
        int32_t carry;
        int toggle, baudot, vco, hco;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 1},  // carry-over keys keep their state (here 1)
        {2, 0, 1, 1, 1, 1}, {1, 2, 1, 0, 1, 0}, {2, 1, 1, 1, 0, 1},
    };
    const uint16_t lineKey = Line("E2")->GetLineAddress();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.carry));
        OnLineInTdd(c.code, c.carry);
        for (const auto& [type, expected] : std::vector<std::pair<int, int>>{
                 {kToggle, c.toggle}, {kBaudot, c.baudot}, {kVco, c.vco}, {kHco, c.hco}}) {
            auto key = Key(Function(static_cast<uint16_t>(type), BIND_NONE));
            // Starting at 1 makes a kept state differ from a cleared one. In TDD mode, carry 0
            // leaves both carry-over keys at 1, while TDD off clears them. With 1/2, VCO shows 1
            // and HCO drops to 0.
            View(*key).m_nState = 1;
            key->GetHandler()->OnNotify(type, CE911TddModeKeyHndlr::kEventTddState, lineKey, nullptr);
            EXPECT_EQ(View(*key).m_nState, expected) << type;
            key->GetHandler()->OnNotify(type, CE911TddModeKeyHndlr::kEventLineIdle, 0, nullptr);
            EXPECT_EQ(View(*key).m_nState, 0) << type;
        }
    }
}

TEST_F(CTddKeysTest, KeyboardKeysOpenTheirWindowAtTheKeysPlace) {
    auto keyboardData = std::make_unique<CE911TddKeyboard>();
    keyboardData->m_nX = 300;
    keyboardData->m_nY = 40;
    auto entryData = std::make_unique<CE911TddKeyEntry>();
    entryData->m_nX = 2;
    entryData->m_nY = -1;
    auto keyboard = Key(std::move(keyboardData));
    auto entry = Key(std::move(entryData));
    for (CRtFunction* key : {keyboard.get(), entry.get()}) {
        int event = 1;
        EXPECT_EQ(key->GetHandler()->CanPress(event), 1) << "no line needed";
        key->GetHandler()->OnKey(key->GetKeyView(), 1, nullptr, 0);
        key->GetHandler()->OnKey(key->GetKeyView(), 0, nullptr, 0);
    }
    // The place travels as one number, x in the upper 16 bits and y in the lower: 300 and 40 give
    // 19660840. A y of -1 has to be masked to 0xFFFF before joining, giving 196607; sign-extended,
    // it would overwrite x. Press and release together make one post per key.
    EXPECT_EQ(m_posts.Calls(), (std::vector<std::string>{"P32916:" + std::to_string((300 << 16) | 40),
                                                         "P32917:" + std::to_string((2 << 16) | 0xFFFF)}));
}

TEST_F(CTddKeysTest, MessageSendSendsTheSelectedMessageOfItsGroupOnly) {
    CRegistryKeyHost registry;
    // The send key reaches the list and the display through this host. Being declared before the
    // keys, the guard and the registry are destroyed after them.
    CKeyHandlerHostGuard routing{&registry};
    auto display = Key(Function(CE911TddDisplayHndlr::kFunctionType, BIND_NONE));
    auto listData = std::make_unique<CE911TddMessageList>();
    listData->m_nGroup = 2;
    auto list = Key(std::move(listData));
    View(*list).m_messages = {"GA", std::string(90, 'M')};
    auto otherData = std::make_unique<CE911TddMessageList>();
    otherData->m_nGroup = 3;
    auto other = Key(std::move(otherData));
    View(*other).m_messages = {"other"};
    // This selection exists from the start, so a send key that ignored groups would already send
    // "other" on the first press, when its own list has nothing selected.
    View(*other).m_nSelection = 0;
    auto sendData = std::make_unique<CE911TddMessageSend>();
    sendData->m_nGroup = 2;
    auto send = Key(std::move(sendData));
    OnLineInTdd(2);

    // Nothing selected: nothing sent.
    send->GetHandler()->OnKey(send->GetKeyView(), 1, nullptr, 0);
    EXPECT_TRUE(Sent().empty());

    View(*list).m_nSelection = 1;
    send->GetHandler()->OnKey(send->GetKeyView(), 1, nullptr, 0);
    const std::vector<Bytes> packets = TakePackets();
    ASSERT_EQ(packets.size(), 1U);
    // Code mode 2 keeps the M bytes raw, so they can be counted; in Baudot they would be 28.
    EXPECT_EQ(std::count(packets[0].begin() + 8, packets[0].end(), 'M'), 79);
    // The display receives the same cut to 79 of the 90 characters as the packet, so what is shown
    // matches what went out.
    EXPECT_EQ(View(*display).m_calls, std::vector<std::string>{"S:" + std::string(79, 'M')});
    // The send key's state never follows notifications.
    View(*send).m_nState = 1;
    send->GetHandler()->OnNotify(CE911TddMessageSendHndlr::kFunctionType, 0, 0, nullptr);
    EXPECT_EQ(View(*send).m_nState, 1);
}
