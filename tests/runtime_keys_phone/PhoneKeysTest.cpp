/*
 * Drives the phone keys the way the running program would and checks what each one sends, shows or
 * refuses. A key is built from its model data, a test view and the handler made for it; presses go
 * through RunKeyPressFlow, and reports from the cards are given straight to the handler. Results
 * are read from the captured packets, the message codes, the view's texts and the recording hosts.
 * Packets and codes pile up until they are taken or cleared, so tests empty them before the step
 * they want to examine.
 */
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/functions/CCallerIDDisplay.h"
#include "model/functions/CPhoneBookDial.h"
#include "model/functions/CPhoneFlash.h"
#include "model/functions/CPhoneSpeedDial.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "model/functions/PlainPhoneFunctions.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/phone/CPhoneBookDialHndlr.h"
#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"
#include "runtime/keys/phone/CPhoneBookView.h"
#include "runtime/keys/phone/CPhoneCellHndlr.h"
#include "runtime/keys/phone/CPhoneConfHndlr.h"
#include "runtime/keys/phone/CPhoneHoldPickupHndlr.h"
#include "runtime/keys/phone/CPhoneKeyHost.h"
#include "runtime/keys/phone/CPhoneOutgoingHndlr.h"
#include "runtime/keys/phone/CPhoneSpeedDialHndlr.h"
#include "runtime/keys/phone/CTextDisplayView.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CRecordingPhoneKeyHost.h"
#include "tests/support/CTestKeyView.h"

namespace {

constexpr intptr_t kKeyP0 = 0x0026;
constexpr intptr_t kKeyP1 = 0x0126;

std::string Hex(const Bytes& packet) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : packet) {
        // The text is empty before the first byte alone, so the spaces come between bytes: 00 and
        // 26 give "00 26".
        text += text.empty() ? "" : " ";
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

// A key view that keeps its status lines as "text/colour/background", its
// text display lines and what its phone book was asked.
class CPhoneTestView : public CTestKeyView, public CTextDisplayView, public CPhoneBookView {
public:
    using CTestKeyView::CTestKeyView;

    int SetStatusLine(int n, std::string_view text, uint32_t textColour, uint32_t backColour) override {
        // Two 32-bit values take at most 8 hex digits each, so with both slashes and the zero at
        // most 19 of the 32 characters are used.
        char colours[32];
        std::snprintf(colours, sizeof colours, "/%06X/%06X", textColour, backColour);
        m_status[n] = std::string(text) + colours;
        return 0;
    }
    // Leaves an empty text, which reads the same as a line that was never set.
    void ClearStatusLine(int n) override { m_status[n].clear(); }
    void SetText(std::string_view text) override { m_text = std::string(text); }
    void SetTexts(std::string_view first, std::string_view second) override {
        m_text = std::string(first) + "|" + std::string(second);
    }
    void AppendChar(char c) override { m_text += c; }
    void Clear() override { m_text.clear(); }
    // Reports a change while DeleteSelected reports none, so the book command test can see that a
    // save follows the first and not the second.
    bool AddEntry() override {
        m_book.push_back("add");
        return true;
    }
    bool DeleteSelected() override {
        m_book.push_back("delete");
        return false;
    }
    void EditSelected() override { m_book.push_back("edit"); }
    void SearchByName() override { m_book.push_back("search"); }
    void SaveBook() override { m_book.push_back("save"); }
    std::optional<std::string> GetSelectedNumber() override { return m_selected; }

    std::map<int, std::string> m_status;
    std::string m_text;
    std::vector<std::string> m_book;
    // No value stands for no entry selected, which is different from an entry with an empty
    // number.
    std::optional<std::string> m_selected;
};

class PhoneKeysTest : public CPhoneLineTest {
protected:
    PhoneKeysTest() {
        // The position state is shared and outlives a test, so both flags are cleared here and
        // again in the destructor. A dial left in progress would make the next test's dial be
        // refused.
        ThePositionState().m_nDialInProgress.store(0);
        ThePositionState().m_nOffHook.store(0);
        Manager().InitHandler();
        // Drops whatever the start-up of the manager has sent, so a test sees its own packets and
        // no others.
        TakePackets();
    }
    ~PhoneKeysTest() override {
        ThePositionState().m_nDialInProgress.store(0);
        ThePositionState().m_nOffHook.store(0);
    }

    template <class D>
    std::unique_ptr<CRtFunction> Key(std::unique_ptr<D> data, int behaviour = 2) {
        auto view = std::make_unique<CPhoneTestView>(std::move(data), behaviour);
        auto key = std::make_unique<CRtFunction>(std::move(view));
        // The handler is created last, once the function already owns the view and the view owns
        // the data.
        key->CreateHandler(0);
        return key;
    }
    static std::unique_ptr<CRtFunction> CellKey(PhoneKeysTest& test, const std::string& line) {
        auto data = std::make_unique<CPhoneCell>();
        data->m_strLineName = line;
        return test.Key(std::move(data));
    }
    static CPhoneTestView& View(const CRtFunction& key) {
        // A cast to a reference throws when the view has another type, so a wrongly built key
        // fails at once.
        return dynamic_cast<CPhoneTestView&>(*key.GetKeyView());
    }
    template <class H>
    static H& Handler(const CRtFunction& key) {
        return dynamic_cast<H&>(*key.GetHandler());
    }
    static int Press(CRtFunction& key) { return RunKeyPressFlow(key, 1, nullptr); }
    static int Release(CRtFunction& key) { return RunKeyPressFlow(key, 0, nullptr); }
    static void Notify(CRtFunction& key, int type, intptr_t event, intptr_t value) {
        key.GetHandler()->OnNotify(type, event, value, nullptr);
    }
    std::vector<std::string> HexPackets() {
        std::vector<std::string> texts;
        // Taking the packets also empties the capture, so a second call returns what was sent in
        // between.
        for (const Bytes& packet : TakePackets()) {
            texts.push_back(Hex(packet));
        }
        return texts;
    }

    CRecordingPhoneKeyHost m_host;
};

}  // namespace

// --- phone cell ---

TEST_F(PhoneKeysTest, PhoneCellTakesItsLineOnTheReleaseNotThePress) {
    auto cell = CellKey(*this, "P1");

    Press(*cell);
    // The press merely checks whether the line can be taken. The request goes out on the release,
    // with the line number 01 before its last byte.
    EXPECT_TRUE(TakePackets().empty());
    Release(*cell);

    EXPECT_EQ(HexPackets(), std::vector<std::string>{"00 26 00 34 5E 00 02 01 09"});
}

TEST_F(PhoneKeysTest, PhoneCellRefusesALineItCannotTake) {
    struct Case {
        const char* name;
        uint8_t state;
        uint16_t owner;
        uint8_t conference;
        int message;
    };
    const Case cases[] = {
        {"on line here", CPhoneLineManager::kLineOnLine, kOwnAddress, 0, 1101},
        {"on line elsewhere", CPhoneLineManager::kLineOnLine, 0x35, 0, 1102},
        {"held in another conference", CPhoneLineManager::kLineOnHold, 0x35, 'B', 1116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = CellKey(*this, "P1");
        Line("P1")->SetLineState(c.state);
        Line("P1")->SetOnLine(c.owner);
        // Set again after the owner, so that the case starts in the state its row names whatever
        // SetOnLine does to it.
        Line("P1")->SetLineState(c.state);
        Line("P1")->SetConferenced(c.conference);
        m_messages.m_codes.clear();

        // The refusal comes on the press already, with one message that tells the reason.
        EXPECT_EQ(Press(*cell), 0);
        EXPECT_EQ(m_messages.m_codes, std::vector<int>{c.message});
        // The line is shared by the cases, so it is made idle and taken out of the conference
        // before the next one.
        Line("P1")->SetLineState(CPhoneLineManager::kLineIdle);
        Line("P1")->SetConferenced(0);
    }
    // A key whose line name is not in the table is refused with a message of its own and sends
    // nothing.
    auto missing = CellKey(*this, "Nowhere");
    m_messages.m_codes.clear();
    EXPECT_EQ(Press(*missing), 0);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1100});
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(PhoneKeysTest, PhoneCellShowsTheLineStateItIsTold) {
    auto cell = CellKey(*this, "P0");
    CPhoneTestView& view = View(*cell);
    Manager().InitHandler();
    // The conference checks below depend on this letter: a conference 'A' is this position's own,
    // and any other letter belongs to someone else.
    ASSERT_EQ(Manager().Lines().GetPositionLetter(), 'A');

    PutOnLine(Line("P0"));
    Notify(*cell, 103, 2, kKeyP0);
    EXPECT_EQ(view.m_status[1], "On Line/FFFFFF/0000FF");
    EXPECT_TRUE(Manager().Lines().HasLinesOnline());

    // The line itself is still on line, so the text shown here follows the event and not the
    // line's state.
    Notify(*cell, 103, 4, kKeyP0);
    EXPECT_EQ(view.m_status[1], "Hold/FFFFFF/800000");
    Notify(*cell, 103, 5, kKeyP0);
    EXPECT_EQ(view.m_status[1], "Busy/FFFFFF/800000");
    Notify(*cell, 103, 8, kKeyP0);
    EXPECT_EQ(view.m_status[1], "Dialing/FFFFFF/0000FF");

    // The patch number is read from the line, not from the event, so it has to be set before the
    // notice. It is cleared again before the conference, which uses the same second status line.
    Line("P0")->SetPatch(3, 7);
    Notify(*cell, 103, 11, kKeyP0);
    EXPECT_EQ(view.m_status[2], "Ptch 3/000000/FFFF00");
    Line("P0")->SetPatch(0, 0);
    Line("P0")->SetConferenced('A');
    Notify(*cell, 103, 12, kKeyP0);
    EXPECT_EQ(view.m_status[2], "Conf/FFFFFF/0000FF");
    EXPECT_EQ(Manager().Conference().GetConferenceLines(), std::vector<CPhoneLine*>{Line("P0")});
    // The same event with a foreign letter changes both status lines, because the line is now busy
    // in a conference this position is not part of.
    Line("P0")->SetConferenced('C');
    Notify(*cell, 103, 12, kKeyP0);
    EXPECT_EQ(view.m_status[2], "BsyConf/FFFFFF/0000FF");
    EXPECT_EQ(view.m_status[1], "Busy/FFFFFF/800000");

    // Another line's event changes nothing here.
    Notify(*cell, 103, 4, kKeyP1);
    EXPECT_EQ(view.m_status[1], "Busy/FFFFFF/800000");

    // A failure clears the second status line and also sets the line itself to idle, which the
    // earlier events did not do.
    Notify(*cell, 103, 10, kKeyP0);
    EXPECT_EQ(view.m_status[1], "Fail/00C000/0000FF");
    EXPECT_EQ(view.m_status[2], "");
    EXPECT_EQ(Line("P0")->GetLineState(), CPhoneLineManager::kLineIdle);
}

TEST_F(PhoneKeysTest, PhoneCellFlashesCallWhileTheLineRingsAndStopsWithTheRinging) {
    auto cell = CellKey(*this, "P0");
    CPhoneTestView& view = View(*cell);
    Line("P0")->SetRinging(1);

    Notify(*cell, 103, 6, kKeyP0);
    ASSERT_TRUE(Handler<CPhoneCellHndlr>(*cell).IsRingFlashing());
    TickSeconds(1);
    const std::string first = view.m_status[1];
    // Which of the two colour pairs shows after a second is not fixed, so the test asks for a
    // change on the next tick and for one of the two known pairs.
    Handler<CPhoneCellHndlr>(*cell).OnRingFlashTick();
    EXPECT_NE(view.m_status[1], first);
    EXPECT_TRUE(view.m_status[1] == "Call/00FFFF/000000" || view.m_status[1] == "Call/000000/00FFFF");

    // No event tells the key that the ringing ended. The next tick finds the line quiet, stops the
    // flashing and clears the text.
    Line("P0")->SetRinging(0);
    TickSeconds(1);
    EXPECT_FALSE(Handler<CPhoneCellHndlr>(*cell).IsRingFlashing());
    EXPECT_EQ(view.m_status[1], "");
}

// --- keys that dial on the line on line ---

TEST_F(PhoneKeysTest, DialKeysActAloneOnTheLineOnLine) {
    auto digitData = [] {
        auto data = std::make_unique<CPhoneDigit>();
        data->m_strDigit = "5";
        return data;
    };
    auto digit = Key(digitData());
    auto redial = Key(std::make_unique<CPhoneRedial>());
    auto flash = Key(std::make_unique<CPhoneFlash>());
    struct Case {
        const char* name;
        int linesOnline;
        bool conference;
        int digitMessage, redialMessage, flashMessage;
    };
    // The flash key has its own message for no line on line, while all three keys give the same
    // one for two lines in a conference.
    const Case cases[] = {
        {"no line", 0, false, 1104, 1104, 1110},
        {"two lines in a conference", 2, true, 1118, 1118, 1118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys outlive the cases but the manager's lines do not: it is reset so that no line
        // of one case is counted in the next.
        Manager().Reset();
        Manager().InitHandler();
        // Conference members first, so that taking the second keeps the first.
        for (int i = 0; i < c.linesOnline; ++i) {
            CPhoneLine* line = Line("P" + std::to_string(i));
            PutOnLine(line);
            line->SetConferenced('A');
            if (c.conference) {
                Manager().Conference().AddConferenceLine(line);
            }
        }
        // A second loop, because both lines must already be in the conference when the first is
        // reported as taken.
        for (int i = 0; i < c.linesOnline; ++i) {
            Manager().Lines().OnLineTaken("P" + std::to_string(i));
        }
        TakePackets();
        for (auto [key, message] :
             {std::pair{digit.get(), c.digitMessage}, std::pair{redial.get(), c.redialMessage},
              std::pair{flash.get(), c.flashMessage}}) {
            m_messages.m_codes.clear();
            EXPECT_EQ(Press(*key), 0);
            // A refused key shows exactly one message and, as checked below, sends no packet.
            EXPECT_EQ(m_messages.m_codes, std::vector<int>{message});
        }
        EXPECT_TRUE(TakePackets().empty());
    }
}

TEST_F(PhoneKeysTest, KeypadDigitAndFlashSendToTheLineOnLine) {
    PutOnLine(Line("P1"));
    Manager().Lines().OnLineTaken("P1");
    TakePackets();
    auto data = std::make_unique<CPhoneDigit>();
    data->m_strDigit = "7";
    auto digit = Key(std::move(data));
    auto flash = Key(std::make_unique<CPhoneFlash>());

    Press(*digit);
    Press(*flash);

    // 500 ms is the line's default flash interval.
    EXPECT_EQ(HexPackets(),
              (std::vector<std::string>{"00 26 00 34 5E 20 03 01 37 01", "00 26 00 34 5E 28 03 01 01 F4"}));
    // The digit goes into the dial buffer as well as to the card; the flash leaves the buffer
    // alone.
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "7");
}

// The Conference key asks the card to conference the line on line and
// counts the conference from then on, so the next line taken does not put
// this one on hold before the card has answered; a patched line is
// refused.
TEST_F(PhoneKeysTest, ConferenceKeyAsksForTheLineOnLineAndCountsTheConferenceFromThen) {
    for (const bool patched : {false, true}) {
        SCOPED_TRACE(patched);
        PutOnLine(Line("P1"));
        Line("P1")->SetPatch(patched ? 1 : 0, 0);
        Manager().Lines().OnLineTaken("P1");
        // The pass before may have left the conference counted as active, which would hide whether
        // this press set it.
        Manager().Conference().SetConferenceActive(0);
        TakePackets();
        m_messages.m_codes.clear();
        auto conference = Key(std::make_unique<CPhoneConf>());

        Press(*conference);

        // A refused patched line must not count as a conference, or the next line taken would
        // leave it on line instead of putting it on hold.
        EXPECT_EQ(Manager().Conference().IsConferenceActive(), !patched);
        EXPECT_EQ(HexPackets(), patched ? std::vector<std::string>{}
                                        : std::vector<std::string>{"00 26 00 34 5E 38 05 01 01 41 00 34"});
        EXPECT_EQ(m_messages.m_codes, patched ? std::vector<int>{1122} : std::vector<int>{});
        // Ends the key's mode before the key goes, so that it does not reach into the next pass.
        Handler<CPhoneConfHndlr>(*conference).EndMode(CPhoneConfHndlr::kFunctionType, 0, nullptr);
    }
    Line("P1")->SetPatch(0, 0);
}

TEST_F(PhoneKeysTest, SpeedDialSeizesALineFlashesWaitsAndDials) {
    auto data = std::make_unique<CPhoneSpeedDial>();
    data->m_strNumber = "5551212";
    data->m_bPickupLine = 1;
    data->m_strLineGroup = "Admin";
    data->m_bFlashLine = 1;
    auto key = Key(std::move(data));
    auto& handler = Handler<CPhoneSpeedDialHndlr>(*key);

    Press(*key);
    EXPECT_EQ(HexPackets(), std::vector<std::string>{"00 26 00 34 5E 00 02 00 09"});
    // The handler remembers which line it has asked for, so that it can tell the later reports of
    // that line from others.
    ASSERT_EQ(handler.GetPickedLine(), Line("P0"));

    // The card reports the line on line: flash first.
    PutOnLine(Line("P0"));
    Manager().Lines().OnLineTaken("P0");
    TakePackets();
    // Event 0 of type 107 reports the line on line and event 1, further down, reports the flash
    // done. Each one starts the next step of the dial.
    Notify(*key, 107, 0, kKeyP0);
    EXPECT_EQ(HexPackets(), std::vector<std::string>{"00 26 00 34 5E 28 03 00 01 F4"});
    EXPECT_TRUE(handler.IsFlashPending());

    // The flash report, then the line's delay after flash (1 s) before the dial.
    Notify(*key, 107, 1, kKeyP0);
    TickSeconds(0);
    EXPECT_TRUE(TakePackets().empty());
    // Ten ticks make up the second of delay. After nine nothing may have been sent, and the tenth
    // dials.
    for (int i = 0; i < 9; ++i) {
        TheTimedObjList().TickAll();
    }
    EXPECT_TRUE(TakePackets().empty());
    TheTimedObjList().TickAll();
    const std::vector<Bytes> dialled = TakePackets(0x5E);
    ASSERT_EQ(dialled.size(), 1U);
    // Compares the 8 bytes up to the line number and the 7 digits behind them. The packet itself
    // is longer than that.
    EXPECT_EQ(Hex(Bytes(dialled[0].begin(), dialled[0].begin() + 15)),
              "00 26 00 34 5E 18 21 00 35 35 35 31 32 31 32");
    EXPECT_FALSE(handler.IsFlashPending());
    // The key lets go of its line once it has dialled, so later reports of P0 do not start another
    // dial.
    EXPECT_EQ(handler.GetPickedLine(), nullptr);
}

TEST_F(PhoneKeysTest, ASpeedDialKeyThatGoesDuringTheDelayAfterFlashDialsNothing) {
    PutOnLine(Line("P0"));
    Manager().Lines().OnLineTaken("P0");
    auto data = std::make_unique<CPhoneSpeedDial>();
    data->m_strNumber = "5551212";
    data->m_bFlashLine = 1;
    auto key = Key(std::move(data));
    Press(*key);
    // The flash report starts the delay with the number still waiting to be dialled.
    Notify(*key, 107, 1, kKeyP0);
    TakePackets();

    key.reset();
    // Two seconds are well past the delay of one second, so a timer that still held the key would
    // have fired by now.
    TickSeconds(2);

    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "");
}

// --- picking lines by group ---

TEST_F(PhoneKeysTest, HoldPickupShowsTheHeldCountAlsoWhenNoLineIsHeld) {
    auto data = std::make_unique<CPhoneHoldPickup>();
    auto key = Key(std::move(data));
    CPhoneTestView& view = View(*key);

    Notify(*key, 124, 1, kKeyP0);
    // With no line held the name stays empty, but the count is shown as 0 rather than left blank.
    EXPECT_EQ(view.m_status[1], "");
    EXPECT_EQ(view.m_status[2], "0/FFFFFF/800000");
    m_messages.m_codes.clear();
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1125});

    m_clock.SetTime(1000);
    // P1 was held ten seconds before P0, and by another position. The key offers P1 although P0
    // comes first in the table, so the longest hold wins whoever placed it.
    Line("P1")->StampHold(0x35);
    Line("P1")->SetLineState(CPhoneLineManager::kLineOnHold);
    m_clock.SetTime(1010);
    Line("P0")->StampHold(kOwnAddress);
    Line("P0")->SetLineState(CPhoneLineManager::kLineOnHold);
    Notify(*key, 124, 1, kKeyP0);
    EXPECT_EQ(view.m_status[1], "P1/FFFFFF/800000");
    EXPECT_EQ(view.m_status[2], "2/FFFFFF/800000");

    Press(*key);
    EXPECT_EQ(HexPackets(), std::vector<std::string>{"00 26 00 34 5E 00 02 01 09"});
}

TEST_F(PhoneKeysTest, OutgoingLineMovesOnWhenAnotherPositionTakesItsLineFirst) {
    auto data = std::make_unique<CPhoneOutgoing>();
    data->m_strLineGroup = "Admin";
    auto key = Key(std::move(data));
    auto& handler = Handler<CPhoneOutgoingHndlr>(*key);

    Press(*key);
    ASSERT_EQ(handler.GetLine(), Line("P0"));
    TakePackets();
    // The report says the line is on line, but its owner is 0x35. The handler has to look at the
    // owner to see that it lost P0, and then asks for the next line of the group.
    PutOnLine(Line("P0"), 0x35);
    Notify(*key, 126, 0, kKeyP0);

    EXPECT_EQ(handler.GetLine(), Line("P1"));
    EXPECT_TRUE(handler.IsSeizing());
    EXPECT_EQ(HexPackets(), std::vector<std::string>{"00 26 00 34 5E 00 02 01 09"});
    // Now the owner is this position, so the seizing ends and the key shows the line it got.
    PutOnLine(Line("P1"));
    Notify(*key, 126, 0, kKeyP1);
    EXPECT_FALSE(handler.IsSeizing());
    EXPECT_EQ(View(*key).m_status[1], "P1/FFFFFF/0000FF");
}

// --- phone book ---

class PhoneBookTest : public PhoneKeysTest {
protected:
    PhoneBookTest() {
        auto data = std::make_unique<CPhoneBookDisplay>();
        data->m_nPhoneBook = 2;
        m_display = Key(std::move(data));
        // Without a selected entry each dial would be refused; the dash is there to show where
        // separators are dropped and where they are kept.
        View(*m_display).m_selected = "555-1212";
        m_dial.m_nPhoneBook = 2;
        m_dial.m_strPrefix = "9,";
    }
    CPhoneBookDisplayHndlr& Display() { return Handler<CPhoneBookDisplayHndlr>(*m_display); }

    std::unique_ptr<CRtFunction> m_display;
    CPhoneBookDial m_dial;
};

TEST_F(PhoneBookTest, LocalDialSendsThePrefixAndTheNumberToTheLocalDialer) {
    ThePositionState().m_nOffHook.store(1);

    Display().DialSelected(m_dial);
    // A local dial first asks for permission. No packet goes out until kOkToDial comes back.
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(m_host.m_calls, std::vector<std::string>{"post 1047"});
    Notify(*m_display, 74, 0, CPhoneBookDisplayHndlr::kOkToDial);

    // The byte 09 counts the digits "9,5551212", with the dash dropped. The field behind it always
    // has 64 bytes, so 55 zeros follow, and 47 (71) is those 64 plus the 7 bytes before them.
    std::string expected = "FF FE 00 34 4E 00 47 00 96 00 32 28 F1 09 39 2C 35 35 35 31 32 31 32";
    for (int i = 0; i < 55; ++i) {
        expected += " 00";
    }
    EXPECT_EQ(HexPackets(), std::vector<std::string>{expected});
    EXPECT_EQ(m_frame.m_calls, std::vector<std::string>{"P32777:0"});

    // Completion clears the pending dial and the shared flag; until then a further dial would be
    // refused.
    Notify(*m_display, 74, 0, CPhoneBookDisplayHndlr::kDialComplete);
    EXPECT_FALSE(Display().HasPendingDial());
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 0);
    EXPECT_EQ(m_host.m_calls, (std::vector<std::string>{"post 1047", "post 1048"}));
}

TEST_F(PhoneBookTest, NumbersAreCheckedAndOnlyDialCharactersSentUpToSixtyFour) {
    struct Case {
        const char* number;
        bool dialable;
    };
    // Separators, '#', '*' and commas are accepted, while letters and an empty number are not.
    for (const Case& c : {Case{"(555) 121-2 #*,", true}, Case{"555-CALL", false}, Case{"", false}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CPhoneBookDisplayHndlr::IsDialableNumber(c.number), c.dialable);
    }
    std::vector<uint8_t> digits;
    CPhoneBookDisplayHndlr::AppendDialDigits(digits, "(555) 1-2");
    EXPECT_EQ(std::string(digits.begin(), digits.end()), "55512");
    // The limit counts what the list already holds: 5 digits are there, so 59 of the 100 are
    // added. A prefix therefore uses up room that the number would have.
    CPhoneBookDisplayHndlr::AppendDialDigits(digits, std::string(100, '7'));
    EXPECT_EQ(digits.size(), CPhoneBookDisplayHndlr::kMaxLocalDigits);

    ThePositionState().m_nOffHook.store(1);
    View(*m_display).m_selected = "555-CALL";
    Display().DialSelected(m_dial);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{570});
    // The number is refused without leaving the flag set, so the user can dial again at once.
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 0);
}

TEST_F(PhoneBookTest, DialRefusals) {
    struct Case {
        const char* name;
        int state;
        int offHook;
        int dialing;
        bool selected;
        int message;
    };
    // Each row breaks one condition and keeps the others good, so the message shows which check
    // refused the dial.
    const Case cases[] = {
        {"position not active", PS_SYSTEM_START_UP, 1, 0, true, 1},
        {"phone off", PS_RUNNING, 0, 0, true, 571},
        {"already dialing", PS_RUNNING, 1, 1, true, 572},
        {"no entry selected", PS_RUNNING, 1, 0, false, 569},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThePositionState().SetState(c.state);
        ThePositionState().m_nOffHook.store(c.offHook);
        ThePositionState().m_nDialInProgress.store(c.dialing);
        View(*m_display).m_selected = c.selected ? std::optional<std::string>("5551212") : std::nullopt;
        m_messages.m_codes.clear();

        Display().DialSelected(m_dial);

        EXPECT_EQ(m_messages.m_codes, std::vector<int>{c.message});
        // The flag must be as it was before. When a dial is already running, a refusal that
        // cleared it would let a third dial start.
        EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), c.dialing);
        EXPECT_FALSE(Display().HasPendingDial());
        EXPECT_TRUE(m_host.m_calls.empty());
        EXPECT_TRUE(TakePackets().empty());
    }
}

TEST_F(PhoneBookTest, DemoModeDialsLocallyAndEndsTheDialOnItsOwnTimer) {
    ThePositionState().SetState(PS_DEMO_MODE);

    // The phone is off here, which would refuse the dial in the running state. Demo mode does not
    // ask for it, nor does it wait for an answer before it ends the dial.
    Display().DialSelected(m_dial);
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 1);
    TickSeconds(2);

    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 0);
    EXPECT_FALSE(Display().HasPendingDial());
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"P32777:0", "P32777:0"}));

    // A display key that goes during the pause is never resumed.
    Display().DialSelected(m_dial);
    m_display.reset();
    TickSeconds(3);
    // The flag is cleared even though the key that set it is gone; otherwise no later dial could
    // start.
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 0);
}

TEST_F(PhoneBookTest, BookCommandsReachOnlyTheDisplayOfTheSameBook) {
    auto other = std::make_unique<CPhoneBookDisplay>();
    other->m_nPhoneBook = 3;
    auto otherDisplay = Key(std::move(other));
    auto tell = [&](int command) {
        for (CRtFunction* key : {m_display.get(), otherDisplay.get()}) {
            // The event is the book number here, and both displays hear each command. The display
            // of book 3 has to compare it and stay quiet.
            Notify(*key, 74, 2, command);
        }
    };

    tell(CPhoneBookDisplayHndlr::kAdd);
    tell(CPhoneBookDisplayHndlr::kDelete);
    tell(CPhoneBookDisplayHndlr::kEdit);
    tell(CPhoneBookDisplayHndlr::kSearch);

    // "save" follows "add" because AddEntry returned true; after a delete that changed nothing no
    // save is made.
    EXPECT_EQ(View(*m_display).m_book, (std::vector<std::string>{"add", "save", "delete", "edit", "search"}));
    EXPECT_TRUE(View(*otherDisplay).m_book.empty());
}

TEST_F(PhoneBookTest, DialKeyDialsOnTheLineOnLineWithThePrefix) {
    PutOnLine(Line("P0"));
    Manager().Lines().OnLineTaken("P0");
    TakePackets();
    // With a line on line the number goes out on that line, and neither the phone being off nor a
    // permission is in the way.
    Display().DialSelected(m_dial);
    const std::vector<Bytes> dialled = TakePackets(0x5E);
    ASSERT_EQ(dialled.size(), 1U);
    // 8 bytes up to the line number and the 10 characters "9,555-1212". Unlike the local dial,
    // this one keeps the dash (2D).
    EXPECT_EQ(Hex(Bytes(dialled[0].begin(), dialled[0].begin() + 18)),
              "00 26 00 34 5E 18 21 00 39 2C 35 35 35 2D 31 32 31 32");
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 1);
}

TEST_F(PhoneKeysTest, DialDisplayFollowsTheDialBuffer) {
    auto key = Key(std::make_unique<CPhoneDisplay>());
    PutOnLine(Line("P0"));
    Manager().Lines().OnLineTaken("P0");

    Manager().Dialer().DialNumber("555");
    Notify(*key, 106, 0, 0);
    EXPECT_EQ(View(*key).m_text, "555");
    // Event 0 shows the whole dial buffer, event 1 adds the character it carries, and event 2
    // clears the display.
    Notify(*key, 106, 1, '#');
    EXPECT_EQ(View(*key).m_text, "555#");
    Notify(*key, 106, 2, 0);
    EXPECT_EQ(View(*key).m_text, "");
}
