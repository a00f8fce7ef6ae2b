/*
 * Drives the handlers of the ANI and ALI display keys and their command keys with recording fakes
 * in place of the real surroundings. A test builds a key with Key(), usually puts a call on line
 * E1 with E911Call(), and hands the handler an event through OnNotify() as type, event and value.
 * It then checks the view's text and state, the notifications to other keys, the message codes and
 * the packets. Line data, card settings and position state are reached through global accessors,
 * so they must be set before the event that reads them. The recorders drain when read, so a check
 * covers what happened since the last Take or Clear call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/functions/CE911AliDisplayPrint.h"
#include "model/functions/CE911AliSendFax.h"
#include "model/functions/CE911AniDisplay.h"
#include "model/functions/CE911CallRingBack.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/e911/CAliTextView.h"
#include "runtime/keys/e911/CE911AliCommandHndlrs.h"
#include "runtime/keys/e911/CE911AliDisplayHndlr.h"
#include "runtime/keys/e911/CE911AniDisplayHndlr.h"
#include "runtime/keys/phone/CTextDisplayView.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CFakeE911KeyHost.h"
#include "tests/support/CTestKeyView.h"
#include "tests/support/HexText.h"

namespace {

// Reads four bytes with the lowest first, so 04 03 02 01 gives 0x01020304. The top byte is cast
// before its shift because a byte promotes to signed int, and a value of 0x80 or more shifted by
// 24 would reach the sign bit. An offset too near the end makes at() throw, which fails the test.
uint32_t Int32At(const Bytes& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes.at(offset) | bytes.at(offset + 1) << 8 | bytes.at(offset + 2) << 16 |
                                 static_cast<uint32_t>(bytes.at(offset + 3)) << 24);
}

// The zero-terminated text of a field.
std::string TextAt(const Bytes& bytes, size_t offset, size_t width) {
    std::string text;
    // The checked at() in the condition runs before the unchecked index in the body, so a packet
    // that ends early throws instead of being read past its end. A field without a zero gives its
    // full width.
    for (size_t i = offset; i < offset + width && bytes.at(i) != 0; ++i) {
        text += static_cast<char>(bytes[i]);
    }
    return text;
}

// A 26-byte ANI spill with two 10-digit numbers (the second may be empty),
// flagged as an emergency or not.
std::vector<uint8_t> Spill(std::string_view number, std::string_view second, bool emergency) {
    // Without a second number the spill is only 16 bytes, which leaves no room for one. The first
    // number starts at byte 3 and the second at byte 15, so ten digits occupy 3 to 12 and 15 to
    // 24. The writes are unchecked, so callers must keep to ten digits.
    std::vector<uint8_t> spill(second.empty() ? 16 : 26, 0);
    // Both flag bytes carry the 4. With it the ANI display blinks, without it the display shows
    // the number steadily.
    spill[1] = spill[2] = emergency ? 4 : 0;
    for (size_t i = 0; i < number.size(); ++i) {
        // Digits are stored as values, not characters: '4' becomes 4. Anything but a digit would
        // give a meaningless byte.
        spill[3 + i] = static_cast<uint8_t>(number[i] - '0');
    }
    for (size_t i = 0; i < second.size(); ++i) {
        spill[15 + i] = static_cast<uint8_t>(second[i] - '0');
    }
    return spill;
}

// The display keys' views: the ANI display's two lines and the ALI
// display's record, kept as given.
class CE911TestView : public CTestKeyView, public CTextDisplayView, public CAliTextView {
public:
    using CTestKeyView::CTestKeyView;

    // Replaces the first line only and leaves the second as it was, so a stale second line would
    // still be seen by a test. SetTexts() replaces both.
    void SetText(std::string_view text) override { m_line1 = text; }
    void SetTexts(std::string_view first, std::string_view second) override {
        m_line1 = first;
        m_line2 = second;
    }
    void AppendChar(char c) override { m_line1 += c; }
    // Empties the two ANI lines but not the ALI record, which has its own ClearText(). A test can
    // therefore tell which of the two interfaces a handler used.
    void Clear() override { m_line1.clear(), m_line2.clear(); }
    void SetAliRecord(std::string_view record) override { m_text = record; }
    void ClearText() override { m_text.clear(); }
    const std::string& GetText() const override { return m_text; }

    std::string m_line1;
    std::string m_line2;
    // Some tests write the record here directly, which gives the ALI display a text of a chosen
    // length to print or fax without a call on any line.
    std::string m_text;
};

// Notifications as CRecordingKeyHost keeps them; the site information
// and call notes keys' number texts besides, as "154:2,1=4065551212".
class CNumberKeyHost : public CRecordingKeyHost {
public:
    intptr_t NotifyHandlers(int type, intptr_t first, intptr_t second, const void* source) override {
        // For these two types the source is read as zero-terminated text. The null check matters
        // because a std::string cannot be built from a null pointer. Sources of other types are
        // never read as text here.
        if ((type == 154 || type == 156) && source != nullptr) {
            m_numbers.push_back(std::to_string(type) + ":" + std::to_string(first) + "," +
                                std::to_string(second) + "=" + static_cast<const char*>(source));
        }
        // Forwarding to the base keeps the complete record, so a number notification lands both in
        // Calls() and in m_numbers. A test that checks both lists has to empty both beforehand.
        return CRecordingKeyHost::NotifyHandlers(type, first, second, source);
    }
    // The exchange leaves an empty list behind, so the next call returns only what was notified in
    // between.
    std::vector<std::string> TakeNumbers() { return std::exchange(m_numbers, {}); }

    std::vector<std::string> m_numbers;
};

// Builds function data with nothing but the group set, and the other fields keep their defaults.
// The group decides which displays react to group events such as clear (14), refresh (15) or print
// (30), whose value is a group and not a line address.
template <class T>
std::unique_ptr<T> Data(int group) {
    auto data = std::make_unique<T>();
    data->m_nGroup = group;
    return data;
}

}  // namespace

// The ANI and ALI keys on the phone line fixture, the QTI at 0x25 serving
// as the ALI controller for 10-digit requests from POS ID "01".
class CAniAliKeysTest : public CPhoneLineTest {
protected:
    CAniAliKeysTest() {
        // The position ID and request mode set here are a pair with which a request can be sent.
        // RequestThatCannotGoLeavesNoneWaiting spoils one of them at a time.
        dynamic_cast<CPicInfo*>(Card(kOwnAddress))->m_podInfo.m_strE911AliPosId = "01";
        TheCardTable().m_qelInfo.m_strAliPrimary = "E0";
        TheCardTable().m_qelInfo.m_nAliRequestMode = 1;
        // Comes after the primary controller's name has been set, so that resolving works on the
        // settings above.
        Manager().AliControllers().ResolveAliControllers();
        // Without a logging disk at the server the print key is refused with message 1620, so the
        // tests that expect a print request start with one present.
        m_host.server.loggingDisk = true;
    }

    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        // Ownership is nested: the function owns the view and the view owns the data. Tests
        // therefore reach the view through View() after this call and must keep the key alive
        // while they use it.
        auto key = std::make_unique<CRtFunction>(std::make_unique<CE911TestView>(std::move(data), 1));
        // With 0 the handler follows from the function data, which is why one helper can build
        // every kind of key used here. A key without data needs an explicit type, as the bare key
        // in the clear test shows.
        key->CreateHandler(0);
        return key;
    }
    template <class H>
    static H& Handler(const CRtFunction& key) {
        // The cast to a reference throws when CreateHandler() made another kind of handler, so a
        // wrong mapping fails the test at once.
        return dynamic_cast<H&>(*key.GetHandler());
    }
    // A print key of group 1 that asks for a message.
    static std::unique_ptr<CRtFunction> PromptingPrintKey() {
        auto data = Data<CE911AliDisplayPrint>(1);
        data->m_bPromptMessage = 1;
        return Key(std::move(data));
    }
    static CE911TestView& View(const CRtFunction& key) {
        return dynamic_cast<CE911TestView&>(*key.GetKeyView());
    }
    static void Press(CRtFunction& key) { RunKeyPressFlow(key, 1, nullptr); }
    static CRtQtiInfo& Qti() { return dynamic_cast<CRtQtiInfo&>(*TheCardTable().GetCard(kQti)); }

    // E1 rings with the numbers and is taken here.
    static CPhoneLine* E911Call(std::string_view number, std::string_view second = "",
                                bool emergency = false) {
        // Always the same line, so a second call replaces the numbers of the first. Tests that
        // loop over numbers rely on this.
        CPhoneLine* line = Line("E1");
        // The numbers must be stored before the test sends the display its event, because the
        // event carries only the line address and the handler has to look the numbers up.
        Qti().SetAniData(line->GetLineIndex(), Spill(number, second, emergency));
        PutOnLine(line);
        return line;
    }
    std::vector<std::string> Sent(uint8_t opcode = CPhoneLineManager::kOpPhone) {
        std::vector<std::string> texts;
        // Taking the packets removes them, so a later Sent() starts from nothing.
        for (const Bytes& packet : TakePackets(opcode)) {
            texts.push_back(HexText(packet));
        }
        return texts;
    }

    CNumberKeyHost m_keys;
    // Stands in for dialogs and the server link. A dialog for which SetNextAnswer() gave no answer
    // counts as cancelled, which the tests use for their Cancel cases.
    CFakeE911KeyHost m_host;
};

TEST_F(CAniAliKeysTest, AniDisplayShowsTheE911CallerAndBlinksWhileTheCallNeedsAttention) {
    auto key = Key(Data<CE911AniDisplay>(3));
    auto& ani = Handler<CE911AniDisplayHndlr>(*key);
    const CPhoneLine* line = E911Call("4065551212", "4065551234", true);

    // Event 2 says that the line with this address is on line here. The display then fetches the
    // numbers itself and tells the keys of types 154 and 156.
    ani.OnNotify(133, 2, line->GetLineAddress(), nullptr);

    EXPECT_EQ(View(*key).m_line1, "(406)555-1212");
    EXPECT_EQ(View(*key).m_line2, "(406)555-1234");
    EXPECT_EQ(View(*key).GetState(), 1);
    // The second value is the display's own group, 3, and only the first of the two numbers is
    // passed on. Type 154 gets event 2 and type 156 gets event 1 for the same lookup.
    EXPECT_EQ(m_keys.TakeNumbers(), (std::vector<std::string>{"154:2,3=4065551212", "156:1,3=4065551212"}));
    // The key blinks every half second.
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        // Five ticks make one half-second step. The key starts lit with state 1, so the states
        // after the four steps are 0, 1, 0 and 1.
        for (int tick = 0; tick < 5; ++tick) {
            TheTimedObjList().TickAll();
        }
        states.push_back(View(*key).GetState());
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0, 1}));

    // Another line going idle changes nothing; the shown one stops the
    // blinking and leaves the numbers shown.
    ani.OnNotify(133, 3, Line("E2")->GetLineAddress(), nullptr);
    EXPECT_TRUE(ani.IsBlinking());
    ani.OnNotify(133, 4, line->GetLineAddress(), nullptr);
    EXPECT_FALSE(ani.IsBlinking());
    // The last blink step had left the state at 1, so the 0 shows that ending the blinking also
    // switches the key off instead of freezing it in its current phase.
    EXPECT_EQ(View(*key).GetState(), 0);
    EXPECT_EQ(View(*key).m_line1, "(406)555-1212");

    // A call without the flag shows steadily.
    ani.OnNotify(133, 2, E911Call("4065550000")->GetLineAddress(), nullptr);
    EXPECT_FALSE(ani.IsBlinking());
    // This spill has no second number, so the empty line proves that the previous call's second
    // number was replaced and not left standing.
    EXPECT_EQ(View(*key).m_line2, "");

    // Clear of another group is not for it; its own group's clears the view.
    ani.OnNotify(133, 14, 2, nullptr);
    EXPECT_EQ(View(*key).m_line1, "(406)555-0000");
    ani.OnNotify(133, 14, 3, nullptr);
    EXPECT_EQ(View(*key).m_line1, "");
    EXPECT_EQ(View(*key).GetState(), 0);
}

TEST_F(CAniAliKeysTest, AniDisplayShowsTheCallerIdOfOtherLines) {
    auto key = Key(Data<CE911AniDisplay>(1));
    auto& ani = Handler<CE911AniDisplayHndlr>(*key);
    auto& qpl = dynamic_cast<CRtQplInfo&>(*TheCardTable().GetCard(kQpl));
    // P2 belongs to the QPL card, so the display takes the caller number and name stored there and
    // has no ANI spill to read.
    CPhoneLine* line = Line("P2");
    PutOnLine(line);

    // Without a caller number nothing is shown.
    ani.OnNotify(133, 2, line->GetLineAddress(), nullptr);
    EXPECT_EQ(View(*key).m_line1, "");
    EXPECT_EQ(View(*key).GetState(), 0);

    qpl.SetCallerNumber(line->GetLineIndex(), "4065559876");
    qpl.SetCallerName(line->GetLineIndex(), "SMITH JOHN");
    // The same event is sent again after the number and name are stored. The display reads them
    // when the event arrives, so storing them alone would change nothing on the view.
    ani.OnNotify(133, 2, line->GetLineAddress(), nullptr);
    EXPECT_EQ(View(*key).m_line1, "(406)555-9876");
    // For such a line the second row holds the caller's name, where an E911 call would show its
    // second number.
    EXPECT_EQ(View(*key).m_line2, "SMITH JOHN");
    EXPECT_EQ(View(*key).GetState(), 1);
    EXPECT_FALSE(ani.IsBlinking());
    // Site information and call notes look up E911 callers only.
    EXPECT_TRUE(m_keys.TakeNumbers().empty());
}

TEST_F(CAniAliKeysTest, RefreshAsksForTheShownNumbersAliOnceWithinFifteenSeconds) {
    auto key = Key(Data<CE911AniDisplay>(1));
    auto& ani = Handler<CE911AniDisplayHndlr>(*key);
    auto refresh = Key(Data<CE911AliDisplayRefresh>(1));

    // No number yet, and numbers that cannot be asked for.
    ani.OnNotify(133, 15, 1, nullptr);
    // Event 15 asks the display to refresh. With no number shown it answers with message 1600 and
    // sends nothing.
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1600});
    m_messages.m_codes.clear();
    // The first has 911 after its area code and the second has 000 as its area code. Both are
    // refused with the same message as an empty display.
    for (const char* number : {"4069115555", "0005551212"}) {
        SCOPED_TRACE(number);
        ani.OnNotify(133, 2, E911Call(number)->GetLineAddress(), nullptr);
        // Showing the number has already notified the site information and call notes keys.
        // Dropping that here leaves later checks with what the refresh itself did.
        m_keys.TakeNumbers();
        ani.OnNotify(133, 15, 1, nullptr);
        EXPECT_EQ(m_messages.m_codes, std::vector<int>{1600});
        m_messages.m_codes.clear();
    }
    ani.OnNotify(133, 14, 1, nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_keys.TakeNumbers().empty());

    ani.OnNotify(133, 2, E911Call("4065551212")->GetLineAddress(), nullptr);
    m_keys.TakeNumbers();
    // TakeNumbers() empties only the number texts. The base recorder must be cleared too, or the
    // comparison with a single call below would also see the notifications from showing the
    // number.
    m_keys.Clear();
    // The Refresh key reaches the ANI display of its group.
    Press(*refresh);
    EXPECT_EQ(m_keys.Calls(), std::vector<std::string>{"H133:15,1"});
    // The host only records notifications and does not deliver them, so the test passes the
    // refresh event on to the display by hand.
    ani.OnNotify(133, 15, 1, nullptr);
    // The first two bytes address 0x25 and the seventh, 17 hex, is the payload length of 23. The
    // payload ends in 16 characters, announced by the 10 hex before them: 4065551212, the position
    // ID 01, three more and a carriage return.
    EXPECT_EQ(Sent(),
              std::vector<std::string>{"00 25 00 34 5E 50 17 00 00 01 00 34 00 10 34 30 36 35 35 35 31 "
                                       "32 31 32 30 31 39 35 32 0D"});
    EXPECT_EQ(m_keys.TakeNumbers(), (std::vector<std::string>{"154:2,1=4065551212", "156:1,1=4065551212"}));

    // Within 15 s of that request a refresh does nothing at all.
    m_clock.AdvanceTicks(14999);
    ani.OnNotify(133, 15, 1, nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_keys.TakeNumbers().empty());
    m_clock.AdvanceTicks(1);
    ani.OnNotify(133, 15, 1, nullptr);
    EXPECT_EQ(Sent().size(), 1U);
    // The refused refresh was silent: neither it nor the accepted ones gave message 1600.
    EXPECT_TRUE(m_messages.m_codes.empty());
}

TEST_F(CAniAliKeysTest, DataRequestAsksForTheTypedNumberAndAlwaysTellsTheSiteKeys) {
    auto request = Key(Data<CE911AliDataRequest>(4));

    // Cancel asks nothing.
    Press(*request);
    // No answer was set, so the dialog opened and was cancelled. The dialog still counts as shown.
    EXPECT_EQ(m_host.dialogs, std::vector<int>{176});
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_keys.TakeNumbers().empty());

    m_host.SetNextAnswer(IDOK, "4065551212");
    Press(*request);
    EXPECT_EQ(Sent().size(), 1U);
    // The group is remembered with the request because the answer arrives without a line. It
    // decides which ALI display shows the record.
    EXPECT_EQ(ThePositionState().GetAliRequestGroup(), 4);
    EXPECT_EQ(m_keys.TakeNumbers(), (std::vector<std::string>{"154:2,4=4065551212", "156:1,4=4065551212"}));

    // A second request within 15 s is not sent, but the site information
    // and call notes keys still look the number up.
    m_clock.AdvanceTicks(10000);
    m_host.SetNextAnswer(IDOK, "4065550000");
    Press(*request);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_keys.TakeNumbers(), (std::vector<std::string>{"154:2,4=4065550000", "156:1,4=4065550000"}));
}

// A request that cannot be sent leaves none pending: once the cause is
// gone the next one goes at once instead of 15 s later.
TEST_F(CAniAliKeysTest, RequestThatCannotGoLeavesNoneWaiting) {
    auto request = Key(Data<CE911AliDataRequest>(4));
    auto* pic = dynamic_cast<CPicInfo*>(Card(kOwnAddress));
    // Only area code 212 is listed, so 406 has no entry. That matters in mode 0, which needs the
    // entry, and not in mode 1, where the same number is sent.
    TheCardTable().m_qelInfo.m_strNpd = {"212", "", "", ""};
    struct Case {
        const char* name;
        const char* posId;
        int mode;
        std::vector<int> messages;
    };
    // The one-character position ID fails without a message, while the missing table entry gives
    // 1602. Both must leave the request state equally empty.
    for (const Case& c : {Case{"short POS ID", "0", 1, {}}, Case{"no NPD", "01", 0, {1602}}}) {
        SCOPED_TRACE(c.name);
        pic->m_podInfo.m_strE911AliPosId = c.posId;
        TheCardTable().m_qelInfo.m_nAliRequestMode = c.mode;
        m_host.SetNextAnswer(IDOK, "4065551212");
        Press(*request);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(ThePositionState().IsAliPending(), 0);
        EXPECT_EQ(m_messages.m_codes, c.messages);
        m_messages.m_codes.clear();

        pic->m_podInfo.m_strE911AliPosId = "01";
        TheCardTable().m_qelInfo.m_nAliRequestMode = 1;
        // Only 1000 ticks pass, far below 15000. The request that follows can go only if the
        // failed one left nothing pending.
        m_clock.AdvanceTicks(1000);
        m_host.SetNextAnswer(IDOK, "4065551212");
        Press(*request);
        EXPECT_EQ(Sent().size(), 1U);
        // The successful request does block for 15000 ticks, so the wait is let run out before the
        // next case begins.
        m_clock.AdvanceTicks(15000);
        m_keys.TakeNumbers();
    }
}

TEST_F(CAniAliKeysTest, ClearReachesEveryDisplayOfItsGroupOnAPressOnly) {
    auto clear = Key(Data<CE911AniDisplayClear>(5));
    // The second argument 0 is a release. It must not notify, or one keystroke would clear twice.
    clear->GetHandler()->OnKey(clear->GetKeyView(), 0, nullptr, 1);
    EXPECT_TRUE(m_keys.Calls().empty());
    Press(*clear);
    // The ANI and ALI displays get event 14, the site information and call notes keys event 3, and
    // all four carry group 5.
    EXPECT_EQ(m_keys.Calls(), (std::vector<std::string>{"H133:14,5", "H134:14,5", "H154:3,5", "H156:3,5"}));

    // A key without function data does nothing.
    m_keys.Clear();
    // The view is given no data, so the handler type has to be named and there is no group to
    // send.
    auto bare = std::make_unique<CRtFunction>(std::make_unique<CE911TestView>(nullptr, 1));
    bare->CreateHandler(CE911AniAliDisplayClearHndlr::kFunctionType);
    Press(*bare);
    EXPECT_TRUE(m_keys.Calls().empty());
}

TEST_F(CAniAliKeysTest, RingBackSeizesAnIdleLineAndDialsTheCallerBack) {
    auto key = Key(Data<CE911AniDisplay>(1));
    auto& ani = Handler<CE911AniDisplayHndlr>(*key);
    auto ringBack = Data<CE911CallRingBack>(1);
    ringBack->m_strLineGroup = "Admin";
    ringBack->m_strPrefix = "9";
    // The same area code as the caller's, so the ring back dials the local part alone: 9 and then
    // 5551212.
    TheCardTable().m_qelInfo.m_strPsapAreaCode = "406";

    // Nothing shown: no number to dial.
    ani.OnNotify(133, 21, 1, ringBack.get());
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1606});

    CPhoneLine* call = E911Call("4065551212");
    ani.OnNotify(133, 2, call->GetLineAddress(), nullptr);
    // E1 leaves the on-line state first, so this position has no call on line when the ring back
    // takes another line.
    call->SetLineState(CPhoneLineManager::kLineOnHold);
    // A line is picked only after it has been idle for a while, so time has to pass before the
    // ring back.
    m_clock.AdvanceTime(10);
    TakePackets();
    ani.OnNotify(133, 21, 1, ringBack.get());
    // The display keeps the seized line until its status arrives. Dialling is the second step and
    // happens on event 0, not here.
    const CPhoneLine* seized = ani.GetRingBackLine();
    ASSERT_NE(seized, nullptr);
    EXPECT_EQ(seized->GetLineGroup(), "Admin");
    ASSERT_EQ(TakePackets(CPhoneLineManager::kOpPhone).size(), 1U);
    // A second ring back waits for the first.
    ani.OnNotify(133, 21, 1, ringBack.get());
    EXPECT_EQ(ani.GetRingBackLine(), seized);
    EXPECT_TRUE(TakePackets(CPhoneLineManager::kOpPhone).empty());

    // The seized line on line here: the prefix and the local number.
    CPhoneLine* line = Line(seized->GetName());
    PutOnLine(line);
    Manager().Lines().CountLinesOnline();
    ani.OnNotify(133, 0, line->GetLineAddress(), nullptr);
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "95551212");
    const std::vector<Bytes> dial = TakePackets(CPhoneLineManager::kOpPhone);
    ASSERT_EQ(dial.size(), 1U);
    // The digits start at byte 8, after seven header bytes and one payload byte, and take eight
    // bytes for 95551212.
    EXPECT_EQ(std::string(dial[0].begin() + 8, dial[0].begin() + 16), "95551212");
    EXPECT_EQ(ani.GetRingBackLine(), nullptr);

    // Taken by another position meanwhile: no line for the ring back.
    line->SetLineState(CPhoneLineManager::kLineIdle);
    m_clock.AdvanceTime(10);
    m_messages.m_codes.clear();
    ani.OnNotify(133, 21, 1, ringBack.get());
    ASSERT_NE(ani.GetRingBackLine(), nullptr);
    // The second ring back may choose a different line from the first, so its name is read again
    // and not assumed.
    line = Line(ani.GetRingBackLine()->GetName());
    PutOnLine(line, 0x35);
    ani.OnNotify(133, 0, line->GetLineAddress(), nullptr);
    // The line belongs to position 0x35 now, so nothing is dialled. The message is the same 1608
    // as for a group without an idle line, and the pending line is forgotten.
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1608});
    EXPECT_EQ(ani.GetRingBackLine(), nullptr);

    // No idle line of the group.
    m_messages.m_codes.clear();
    ringBack->m_strLineGroup = "None";
    ani.OnNotify(133, 21, 1, ringBack.get());
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1608});
    EXPECT_EQ(ani.GetRingBackLine(), nullptr);
}

TEST_F(CAniAliKeysTest, AliDisplayShowsTheLinesRecordAndItsNumbers) {
    auto key = Key(Data<CE911AliDisplay>(1));
    auto& ali = Handler<CE911AliDisplayHndlr>(*key);
    struct Case {
        const char* number;
        const char* second;
        const char* text;
    };
    const Case cases[] = {
        {"4065551212", "", "(406)555-1212"},
        {"4065551212", "4065551234", "(406)555-1212/(406)555-1234"},
    };
    m_clock.SetTime(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPhoneLine* line = E911Call(c.number, c.second);
        // Both cases use E1 and ALI text is appended, so without clearing, the second case would
        // hold the record twice.
        Qti().ClearAliText(line->GetLineIndex());
        Qti().AppendAliText(line->GetLineIndex(), "    RECORD OF E1");
        // Stamps the call with the clock's 5000, which the display must report as the event time.
        // Without the stamp the later time checks would have no known value.
        Qti().StampCallTime(line->GetLineIndex());
        ali.OnNotify(134, 2, line->GetLineAddress(), nullptr);
        EXPECT_EQ(View(*key).m_text, "    RECORD OF E1");
        EXPECT_EQ(View(*key).GetState(), 1);
        EXPECT_EQ(ali.GetNumberText(), c.text);
        EXPECT_EQ(ali.GetLineName(), "E1");
        EXPECT_EQ(ali.GetEventTime(), 5000U);
        EXPECT_EQ(ali.GetTimeShown().GetTime(), 5000);
        EXPECT_EQ(ali.IsByRequest(), 0);
    }

    // ALI that arrives for a line on line elsewhere is not shown.
    Qti().AppendAliText(2, "OTHER");
    PutOnLine(Line("E2"), 0x35);
    ali.OnNotify(134, 13, Line("E2")->GetLineAddress(), nullptr);
    EXPECT_EQ(View(*key).m_text, "    RECORD OF E1");
    ali.OnNotify(134, 3, Line("E2")->GetLineAddress(), nullptr);
    // The key is no longer lit after E2's event. The record is removed by the clear event of the
    // display's own group.
    EXPECT_EQ(View(*key).GetState(), 0);
    ali.OnNotify(134, 14, 1, nullptr);
    EXPECT_EQ(View(*key).m_text, "");
}

TEST(AliNumberTextTest, JoinsTwoFormattedNumbersWithinThirtyFiveCharacters) {
    // The fourth case gives 18 characters, a slash and 16 of the second number, 35 in all. In the
    // last case the first number alone fills the 35, so neither the slash nor the second number
    // fits.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"4065551212", "", "(406)555-1212"},
        {"4065551212", "4065551234", "(406)555-1212/(406)555-1234"},
        {"", "", ""},
        // Longer numbers than a spill gives are cut, never overflow.
        {"406555121212345", "406555123412345", "(406)555-121212345/(406)555-1234123"},
        {std::string(60, '9'), "1", "(999)999-99999999999999999999999999"},
    };
    for (const auto& [number, second, text] : cases) {
        SCOPED_TRACE(number + "/" + second);
        EXPECT_EQ(CE911AliDisplayHndlr::MakeNumberText(number, second), text);
        EXPECT_LE(text.size(), 35U);
    }
}

TEST_F(CAniAliKeysTest, RequestedAliGoesToTheDisplayOfTheRequestsGroup) {
    auto other = Key(Data<CE911AliDisplay>(1));
    auto mine = Key(Data<CE911AliDisplay>(2));
    // The request belongs to group 2, and that is what separates the two displays below. The 1
    // says that it was accepted.
    ASSERT_EQ(ThePositionState().StartAliRequest(2, "4065551212"), 1);
    ThePositionState().AppendAliText("    REQUESTED RECORD", 100);

    for (const auto* key : {other.get(), mine.get()}) {
        // The value -1 in place of a line address marks ALI that answers a request. Both displays
        // hear it, and each compares the request's group with its own.
        key->GetHandler()->OnNotify(134, 13, -1, nullptr);
    }
    EXPECT_EQ(View(*other).m_text, "");
    EXPECT_EQ(View(*mine).m_text, "    REQUESTED RECORD");
    // A requested record does not light the key. It also keeps the number as typed, without
    // brackets, and has no call time, since no call stands behind it.
    EXPECT_EQ(View(*mine).GetState(), 0);
    const auto& ali = Handler<CE911AliDisplayHndlr>(*mine);
    EXPECT_EQ(ali.IsByRequest(), 1);
    EXPECT_EQ(ali.GetNumberText(), "4065551212");
    EXPECT_EQ(ali.GetEventTime(), 0U);
}

TEST_F(CAniAliKeysTest, PrintAndFaxTellWhyNothingCanBeSent) {
    auto key = Key(Data<CE911AliDisplay>(1));
    auto print = Key(Data<CE911AliDisplayPrint>(1));
    auto fax = Key(Data<CE911AliSendFax>(1));
    auto& ali = Handler<CE911AliDisplayHndlr>(*key);

    m_host.link = nullptr;
    m_host.server.loggingDisk = false;
    ali.OnNotify(134, 30, 1, print->GetHandler());
    ali.OnNotify(134, 31, 1, fax->GetHandler());
    m_host.link = &m_host.server;
    ali.OnNotify(134, 30, 1, print->GetHandler());
    m_host.server.loggingDisk = true;
    ali.OnNotify(134, 31, 1, fax->GetHandler());
    // Without a link, print gives 1620 and fax 1621. With the link but no logging disk, print
    // gives 1620 again. With both present the fax gives 1622: this key has no fax number and the
    // display no record.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1620, 1621, 1620, 1622}));
    EXPECT_TRUE(m_host.server.sent.empty());

    // The command keys reach the display of their group with themselves.
    Press(*print);
    Press(*fax);
    EXPECT_EQ(m_keys.Calls(), (std::vector<std::string>{"H134:30,1+src", "H134:31,1+src"}));
}

TEST_F(CAniAliKeysTest, PrintRequestCarriesTheCallTheTddTextsAndTheMessage) {
    auto key = Key(Data<CE911AliDisplay>(1));
    auto& ali = Handler<CE911AliDisplayHndlr>(*key);
    auto print = PromptingPrintKey();
    m_host.server.operatorName = "JONES";
    m_host.groupName = "Dispatch";
    // Four different bytes, so a wrong byte order in the packed time would show.
    m_clock.SetTime(0x01020304);
    CPhoneLine* line = E911Call("4065551212", "4065551234");
    Qti().AppendAliText(line->GetLineIndex(), "ALI");
    Qti().StampCallTime(line->GetLineIndex());
    line->SetTddMode(2, 0);
    uint8_t block[] = {0, 0, 0, 0, 0, 0, 5, 0, 2, 'G', 'A'};
    line->OnTddBlock(block);
    ali.OnNotify(134, 2, line->GetLineAddress(), nullptr);

    // Cancel in the message dialog still prints, without a message.
    ali.OnNotify(134, 30, 1, print->GetHandler());
    m_host.SetNextAnswer(IDOK, "CALL BACK");
    ali.OnNotify(134, 30, 1, print->GetHandler());
    EXPECT_EQ(m_host.dialogs, (std::vector<int>{181, 181}));
    ASSERT_EQ(m_host.server.sent.size(), 2U);

    const Bytes& plain = m_host.server.sent[0];
    std::string characters;
    std::string message;
    line->GetTddText(characters, message);
    ASSERT_FALSE(message.empty());
    // The fixed part takes 248 bytes and ALI with its zero takes 4. A present text adds its length
    // and a zero, but an empty characters text adds nothing, not even the zero.
    const size_t expected = 248 + 4 + (characters.empty() ? 0 : characters.size() + 1) + message.size() + 1;
    ASSERT_EQ(plain.size(), expected);
    EXPECT_EQ(Int32At(plain, 0), 10U);
    // The length field leaves out the first eight bytes, which are the type and the length itself.
    EXPECT_EQ(Int32At(plain, 4), expected - 8);
    // 0 marks a print request and 1 a fax. The fax number field after it stays empty when
    // printing.
    EXPECT_EQ(Int32At(plain, 8), 0U);
    EXPECT_EQ(TextAt(plain, 12, 24), "");
    EXPECT_EQ(TextAt(plain, 36, 24), "E1");
    EXPECT_EQ(TextAt(plain, 60, 32), "(406)555-1212/(406)555-1234");
    EXPECT_EQ(Int32At(plain, 92), 0x01020304U);
    EXPECT_EQ(TextAt(plain, 120, 24), "Dispatch");
    EXPECT_EQ(TextAt(plain, 144, 24), "Console");
    EXPECT_EQ(TextAt(plain, 168, 64), "JONES");
    EXPECT_EQ(Int32At(plain, 232), 4U);
    EXPECT_EQ(TextAt(plain, 248, 4), "ALI");
    // The part lengths count the closing zero, as the 4 for "ALI" shows. A length of 0 means that
    // the part is absent.
    EXPECT_EQ(Int32At(plain, 240), message.size() + 1);
    EXPECT_EQ(Int32At(plain, 244), 0U);

    const Bytes& withMessage = m_host.server.sent[1];
    // CALL BACK has nine characters and a zero, so the request grows by ten. The typed message is
    // the last part and begins where the plain request ended.
    ASSERT_EQ(withMessage.size(), expected + 10);
    EXPECT_EQ(Int32At(withMessage, 244), 10U);
    EXPECT_EQ(TextAt(withMessage, expected, 10), "CALL BACK");
}

TEST_F(CAniAliKeysTest, FaxRequestCutsLongTextsToTheirFieldsAndStillGoes) {
    auto key = Key(Data<CE911AliDisplay>(1));
    auto& ali = Handler<CE911AliDisplayHndlr>(*key);
    auto faxData = Data<CE911AliSendFax>(1);
    faxData->m_strFaxNumber = std::string(40, '5');
    auto fax = Key(std::move(faxData));
    m_host.server.operatorName = std::string(100, 'O');
    m_host.groupName = std::string(30, 'G');
    View(*key).m_text = "ALI";

    ali.OnNotify(134, 31, 1, fax->GetHandler());
    // No prompt: no dialog.
    EXPECT_TRUE(m_host.dialogs.empty());
    ASSERT_EQ(m_host.server.sent.size(), 1U);
    const Bytes& sent = m_host.server.sent[0];
    EXPECT_EQ(Int32At(sent, 8), 1U);
    // A field of 24 bytes keeps 23 characters and its zero, and the 64-byte field keeps 63. The
    // overlong values are cut without stopping the request.
    EXPECT_EQ(TextAt(sent, 12, 24), std::string(23, '5'));
    EXPECT_EQ(TextAt(sent, 120, 24), std::string(23, 'G'));
    EXPECT_EQ(TextAt(sent, 168, 64), std::string(63, 'O'));
    EXPECT_EQ(sent.size(), 248U + 4U);
}

TEST_F(CAniAliKeysTest, LongPartsGoOnlyWhileTheRequestStaysBelow2500Bytes) {
    auto key = Key(Data<CE911AliDisplay>(1));
    auto& ali = Handler<CE911AliDisplayHndlr>(*key);
    auto print = PromptingPrintKey();
    // 248 + 1024 bytes of ALI: a 1226-character message is the most that
    // keeps the request below 2500 bytes.
    View(*key).m_text = std::string(1023, 'A');
    for (const size_t length : {1226U, 1227U}) {
        SCOPED_TRACE(length);
        m_host.SetNextAnswer(IDOK, std::string(length, 'M'));
        ali.OnNotify(134, 30, 1, print->GetHandler());
        const Bytes sent = m_host.server.sent.back();
        const bool fits = length == 1226;
        // With 1226 characters the request is 248 + 1024 + 1227 = 2499 bytes. One more would make
        // exactly 2500, so the message is left out as a whole and its length becomes 0, while the
        // ALI still goes.
        EXPECT_EQ(Int32At(sent, 244), fits ? length + 1 : 0U);
        EXPECT_EQ(sent.size(), 248U + 1024U + (fits ? length + 1 : 0U));
        EXPECT_EQ(Int32At(sent, 4), sent.size() - 8);
    }
}

TEST_F(CAniAliKeysTest, DemoModeShowsTheSampleNumbersAndRecord) {
    // Must be set before the presses, because in this mode pressing a display key itself fills the
    // view, with no call or notification needed.
    ThePositionState().SetState(PS_DEMO_MODE);
    auto aniKey = Key(Data<CE911AniDisplay>(1));
    auto aliKey = Key(Data<CE911AliDisplay>(1));

    Press(*aniKey);
    EXPECT_EQ(View(*aniKey).m_line1, "(406)555-1212");
    EXPECT_EQ(View(*aniKey).m_line2, "(406)555-1234");
    EXPECT_EQ(View(*aniKey).GetState(), 1);

    Press(*aliKey);
    const std::string& record = View(*aliKey).m_text;
    ASSERT_EQ(record.size(), 382U);
    // Four spaces, the 13-character number, the time, the date and a carriage return, with two
    // single spaces between them, make the 30 characters.
    EXPECT_EQ(record.substr(0, 30), "    (406)555-1212 14:25 04/12\r");
    EXPECT_EQ(record.substr(89, 2), "MT");
    EXPECT_EQ(View(*aliKey).GetState(), 1);
}
