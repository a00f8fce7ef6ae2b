/*
 * Presses whole encoder keys and checks what reaches the operator and the radio. A format key
 * chooses how to page, the pad keys build a code in the display, pad 16 moves it to the shared
 * call stack, and the Send key turns what is stacked or typed into packets that m_tx keeps. No
 * channel answers by itself, so tests report for it through PageEnded or OnPageSent and let time
 * pass with Stack().Tick(). Texts are read from the test views, refusals from the message codes in
 * the fixture. A channel must be selected and a format key touched before a typed code can be
 * sent.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "model/MacroMaps.h"
#include "model/functions/CEncoderClear.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderStack.h"
#include "model/functions/EncoderFormats.h"
#include "model/functions/PlainEncoderFunctions.h"
#include "model/macros/CEncoderProgramItem.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/TransmitOwner.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"
#include "runtime/keys/paging/CEncoderStackEntry.h"
#include "runtime/keys/paging/CEncoderStackHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CEncoderTestView.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;

constexpr uint16_t kFire = 0x12;    // TRC at cage 1 slot 2
constexpr uint16_t kPolice = 0x13;  // TRC at cage 1 slot 3

std::unique_ptr<CEncoderFormatBase> Plan0At(float level) {
    auto format = std::make_unique<CEncoderFormat1Plus1>();
    format->m_fLevel = level;
    return format;
}

// The 1+1 page "012" in code plan 0 at -10 dBm from the PIC 0x34 (audio
// slot 5) to a TRC, with the talk-delay byte given.
Bytes Page012(uint16_t trc, uint8_t talkDelay = 0) {
    // The TRC's address and the talk-delay byte are the two values that vary. The address is cut
    // to its low byte, which is enough for 0x12 and 0x13.
    return {0x00,      static_cast<uint8_t>(trc),
            0x00,      0x34,
            0x02,      0x08,
            0x15,      0x00,
            0x00,      0x00,
            0x00,      0x00,
            0x13,      0x3A,
            0x20,      0x86,
            0x03,      0xE8,
            0x00,      0x00,
            0x0B,      0x7A,
            0x20,      0x86,
            0x0B,      0xB8,
            talkDelay, 0x05};
}

// Holds one key of each kind and a full set of pads. The keys work on the one shared call stack,
// so a press on one shows up in the view of another.
class EncoderKeysTest : public CKeyHandlerTest {
protected:
    EncoderKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 1, 2);
        AddCard<CTrcInfo>("Police", 1, 3);
        Build();
        // Comes after Build, since it sets up the runtime card; the 5 is the audio slot that
        // Page012 counts on.
        Card(kOwnAddress)->SetAudioSlots(0x21, 5, 0, 0);
        ThePositionState().SetState(PS_RUNNING);
        m_display = Key(std::make_unique<CEncoderEntryDisplay>());
        auto stack = std::make_unique<CEncoderStack>();
        // Turns on the code column. Row texts therefore have the status from column 34 on, which
        // the tests cut out with substr(34).
        stack->m_bDisplayCapCode = 1;
        // In seconds: an untouched stack with unsent pages is cleared after 150 ticks.
        stack->m_wTimeout = 15;
        m_stack = Key(std::move(stack));
        auto format = std::make_unique<CEncoderFormat>();
        format->m_pFormat = Plan0At(-10.0f);
        m_format = Key(std::move(format), "Fire Tones");
        // Runs up to and including 16, which makes 17 pads. The index in m_pads is the pad's
        // digit, and both Type and Enter rely on that.
        for (uint16_t digit = 0; digit <= CEncoderPadHndlrDigits; ++digit) {
            auto pad = std::make_unique<CEncoderPad>();
            pad->m_wDigit = digit;
            m_pads.push_back(Key(std::move(pad)));
        }
        m_send = Key(std::make_unique<CEncoderSend>());
    }
    // The selection list holds plain pointers and outlives the fixture, so the handlers are taken
    // out of it before the members that own them are destroyed.
    ~EncoderKeysTest() override {
        for (auto& select : m_selects) {
            ThePositionRuntime().SelectionList().Remove(select.get());
        }
    }
    static constexpr uint16_t CEncoderPadHndlrDigits = 16;

    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data, const std::string& caption = "") {
        return MakeEncoderTestKey(std::move(data), caption);
    }
    // The cast is to a reference, so a key with another kind of view throws instead of giving
    // null.
    static CEncoderTestView& View(const CRtFunction& key) {
        return dynamic_cast<CEncoderTestView&>(*key.GetKeyView());
    }
    void Select(uint16_t channel) {
        // Splits the card index into cage and slot: 0x12 gives cage 1 and slot 2. Each call adds a
        // channel to the selection and leaves the earlier ones selected.
        auto data = Function(47, BIND_TRC, channel >> 4, channel & 0x0F);
        auto handler = std::make_unique<CKeyPressHndlr>();
        handler->m_pFunctionData = data.get();
        handler->RegisterHandler();
        ThePositionRuntime().SelectionList().Add(handler.get());
        // Moving a unique_ptr does not move what it points to, so the pointer given to the handler
        // above stays good.
        m_selectData.push_back(std::move(data));
        m_selects.push_back(std::move(handler));
    }
    static void Press(CRtFunction& key) { RunKeyPressFlow({.key = &key, .event = 1}); }
    static void Release(CRtFunction& key) { RunKeyPressFlow({.key = &key, .event = 0}); }
    static void Touch(CRtFunction& key) {
        Press(key);
        Release(key);
    }
    void Type(const std::string& digits) {
        for (char c : digits) {
            // The character is the index, '5' being pad 5, so the text may hold nothing but the
            // digits 0 to 9.
            Touch(*m_pads[static_cast<size_t>(c - '0')]);
        }
    }
    void Enter() { Touch(*m_pads[16]); }
    CRtTrcInfo& Trc(uint16_t index) { return dynamic_cast<CRtTrcInfo&>(*Card(index)); }
    CEncoderCallStack& Stack() { return EncoderCallStack(); }
    // The channel reports it stopped transmitting the page, as the transmit
    // keys pass it on: the channel is idle again first.
    void PageEnded(uint16_t channel) {
        CTrcTransmitState state = Trc(channel).GetTransmitState();
        state.m_nState = 0;
        Trc(channel).SetTransmitState(state);
        Stack().OnTransmitEnded(&Trc(channel));
    }
    const Texts& Rows() { return View(*m_stack).m_lines; }
    std::vector<Bytes>& Sent() { return m_tx.m_packets; }

    CRegistryKeyHost m_registry;
    // Declared after the registry it points to and before the keys. The keys are therefore
    // destroyed while the routing is still in place, and the routing goes before the registry.
    CKeyHandlerHostGuard m_routing{&m_registry};
    CCapturingTxThread m_tx;
    // Declared before the handlers that point into it, so that it is destroyed after them.
    std::vector<std::unique_ptr<CData>> m_selectData;
    std::vector<std::unique_ptr<CKeyPressHndlr>> m_selects;
    std::unique_ptr<CRtFunction> m_display;
    std::unique_ptr<CRtFunction> m_stack;
    std::unique_ptr<CRtFunction> m_format;
    std::vector<std::unique_ptr<CRtFunction>> m_pads;
    std::unique_ptr<CRtFunction> m_send;
};

TEST_F(EncoderKeysTest, PageTypedOnThePadGoesOutByteForByteWhenSent) {
    Select(kFire);
    Touch(*m_format);
    EXPECT_EQ(View(*m_display).m_text, "Fire Tones : ");
    Type("012");
    EXPECT_EQ(View(*m_display).m_text, "Fire Tones : 012");
    Enter();
    EXPECT_EQ(View(*m_display).m_text, "Fire Tones : ") << "the code goes to the stack";
    EXPECT_EQ(View(*m_stack).m_title, "Name/Format        Cap Code       Status");
    EXPECT_EQ(Rows(), (Texts{"Fire Tones         012            Stacked"}));
    EXPECT_TRUE(Sent().empty()) << "stacking sends nothing";

    // The page goes out on the press. The key stays down for the checks, because letting it go
    // aborts whatever has not started.
    Press(*m_send);
    ASSERT_EQ(Sent().size(), 1U);
    EXPECT_EQ(Sent()[0], Page012(kFire));
    EXPECT_EQ(Rows(), (Texts{"Fire Tones         012            SENDING"}));
    EXPECT_EQ(Trc(kFire).GetTransmitState().m_nState, CEncoderCallStack::kModeEncoder);
    EXPECT_EQ(TransmitOwner(), nullptr) << "the only page started: the Send key lets the transmit go";
    Release(*m_send);

    // Only the channel's report turns SENDING into Sent; releasing the key did not change the row.
    PageEnded(kFire);
    EXPECT_EQ(Rows(), (Texts{"Fire Tones         012            Sent"}));
    EXPECT_TRUE(m_messages.m_codes.empty());
}

// A row's caption (the key's own when the page has none, "?" without a key)
// keeps 16 of 19 columns, the code 12 of 15 when shown, the status 7; a NUL
// ends a text.
TEST_F(EncoderKeysTest, StackRowsCutAndPadTheirColumns) {
    // A cast across from the key's handler to its paging side; a handler that is no page owner
    // would give null.
    auto* owner = dynamic_cast<CEncoderPageOwner*>(m_format->GetHandler());
    ASSERT_NE(owner, nullptr);
    CEncoderStack withCodes;
    withCodes.m_bDisplayCapCode = 1;
    CEncoderStack withoutCodes;
    // Set up by hand without a key or view, since RowText needs just the function data and the
    // entry.
    CEncoderStackHndlr handler;
    struct Case {
        const char* name;
        CEncoderPageOwner* owner;
        std::string caption;
        std::string code;
        int status;
        CEncoderStack* data;
        const char* row;
    };
    // The status starts at column 19 + 15 = 34, or at 19 without the code column. "Fire Department
    // North" is cut to 16 characters and padded to 19. The status itself is not padded, so 9,
    // which has no text, ends the row at column 34. The texts with a NUL are built with their
    // length, as the literal alone would end at the NUL.
    const std::vector<Case> cases = {
        {"the key's caption", owner, "", "012", CEncoderStackEntry::kStacked, &withCodes,
         "Fire Tones         012            Stacked"},
        {"long texts cut", owner, "Fire Department North", "12345678901234", CEncoderStackEntry::kSending,
         &withCodes, "Fire Department    123456789012   SENDING"},
        {"no key", nullptr, "Police", "9", CEncoderStackEntry::kTimeout, &withCodes,
         "?                  9              Timeout"},
        {"no code column", owner, "Police", "012", CEncoderStackEntry::kSent, &withoutCodes,
         "Police             Sent"},
        {"NUL ends a text", owner, std::string("Ab\0cd", 5), std::string("1\0x", 3), 9, &withCodes,
         "Ab                 1              "},
    };
    for (const Case& c : cases) {
        handler.m_pFunctionData = c.data;
        CEncoderStackEntry entry(c.owner, c.code);
        entry.caption = c.caption;
        entry.status = c.status;
        EXPECT_EQ(handler.RowText(entry), c.row) << c.name;
    }
    // The data are locals of this test, so the handler is parted from them before it is destroyed.
    handler.m_pFunctionData = nullptr;
}

TEST_F(EncoderKeysTest, StackedPagesLeaveOneInterPageDelayApart) {
    // 300 ms are three ticks, so the second page must still be missing after two.
    Trc(kFire).m_nInterPageDelay = 300;
    Select(kFire);
    Touch(*m_format);
    Type("012");
    Enter();
    // Not entered on purpose: Send also takes the code that is still in the display and puts it
    // behind the stacked page.
    Type("012");
    Press(*m_send);
    ASSERT_EQ(Sent().size(), 1U);
    EXPECT_EQ(Sent()[0], Page012(kFire, 0x82)) << "another page follows on the channel";
    // The transmit stays with the Send key for as long as a page is left to start.
    EXPECT_EQ(TransmitOwner(), m_send->GetHandler());

    // Starts the delay. The key is still held down here, as a release would abort the second page.
    Stack().OnPageSent(&Trc(kFire));
    for (int i = 0; i < 2; ++i) {
        Stack().Tick();
    }
    EXPECT_EQ(Sent().size(), 1U);
    Stack().Tick();
    ASSERT_EQ(Sent().size(), 2U);
    EXPECT_EQ(Sent()[1], Page012(kFire)) << "the last page has the format's own talk delay";
    EXPECT_EQ(Rows(),
              (Texts{"Fire Tones         012            Sent", "Fire Tones         012            SENDING"}));
    Release(*m_send);
}

TEST_F(EncoderKeysTest, NothingPagesWithoutAnOperatorsAction) {
    Select(kFire);
    Touch(*m_format);
    Type("012");
    Enter();
    Type("345");
    Enter();
    // 400 ticks go well past the stack's timeout of 150, so both the waiting stack and its
    // clearing are covered.
    for (int i = 0; i < 400; ++i) {
        Stack().Tick();
    }
    // Reports from the channel start the next page in a run. With no run under way they must not
    // set one off.
    Stack().OnTransmitEnded(&Trc(kFire));
    Stack().OnPageSent(&Trc(kFire));
    Stack().OnLiveTransmitOff();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Trc(kFire).GetTransmitState().m_nState, 0);
}

TEST_F(EncoderKeysTest, RefusedCodesShowWhyAndStayInTheDisplay) {
    Select(kFire);
    Touch(*m_format);
    Type("01");  // a 1+1 code has three characters
    Enter();
    // The length is checked on entering, not while typing. The refused code stays in the display
    // so that the operator can go on with it.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{532}));
    EXPECT_EQ(View(*m_display).m_text, "Fire Tones : 01");
    EXPECT_EQ(Stack().GetCount(), 0);

    // Two characters are already there and 31 more are typed; of these 33 the display keeps 30.
    Type("0123456789012345678901234567890");
    EXPECT_EQ(View(*m_display).m_text.size(), std::string("Fire Tones : ").size() + 30)
        << "a 31st character is not appended";
}

TEST_F(EncoderKeysTest, LettingGoOfSendAbortsThePagesNotStarted) {
    Select(kFire);
    Touch(*m_format);
    for (const char* code : {"012", "345", "678"}) {
        Type(code);
        Enter();
    }
    Press(*m_send);
    // The first page is on the air and cannot be called back; the other two have not started and
    // are aborted.
    Release(*m_send);
    EXPECT_EQ(Sent().size(), 1U);
    EXPECT_EQ(Rows()[1].substr(34), "Aborted");
    EXPECT_EQ(Rows()[2].substr(34), "Aborted");
    EXPECT_EQ(TransmitOwner(), m_send->GetHandler()) << "held until the page on the air ends";
    // With the rest aborted, the end of this page starts no other one and frees the transmit.
    PageEnded(kFire);
    EXPECT_EQ(Sent().size(), 1U);
    EXPECT_EQ(TransmitOwner(), nullptr);
}

TEST_F(EncoderKeysTest, SendWithoutAChannelSelectedShowsMessageTen) {
    Touch(*m_format);
    Type("012");
    // The code is still in the display and was never entered, so the missing channel is met on the
    // press itself. The transmit must not stay with the Send key afterwards.
    Press(*m_send);
    Release(*m_send);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{10}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TransmitOwner(), nullptr);
}

TEST_F(EncoderKeysTest, ResendsSentPagesUnlessTheStackWasClearedOnAdding) {
    Select(kFire);
    Touch(*m_format);
    Type("012");
    Enter();
    Press(*m_send);
    Release(*m_send);
    PageEnded(kFire);
    ASSERT_EQ(Rows().back().substr(34), "Sent");

    // Send again with nothing typed: the sent page goes again.
    Press(*m_send);
    Release(*m_send);
    // The packets add up over the whole test: one from the first send and one from the resend.
    EXPECT_EQ(Sent().size(), 2U);
    PageEnded(kFire);

    // A new page on a stack of sent pages clears the stack first.
    Type("345");
    Enter();
    // The sent page is gone and not listed above the new one. Adding is what clears it, since a
    // press of Send with nothing typed would send it again.
    EXPECT_EQ(Rows(), (Texts{"Fire Tones         345            Stacked"}));
    EXPECT_EQ(Stack().GetCount(), 1);
}

TEST_F(EncoderKeysTest, LiveDigitWhileAPageIsSendingIsRefused) {
    // A second format key is needed: touching it changes the format for the pads while the tone
    // page is still on the air.
    auto live = std::make_unique<CEncoderFormat>();
    live->m_pFormat = std::make_unique<CEncoderFormatDTMFLive>();
    auto liveKey = Key(std::move(live), "Live");
    Select(kFire);
    Touch(*m_format);
    Type("012");
    Enter();
    Press(*m_send);
    ASSERT_EQ(Sent().size(), 1U);

    Touch(*liveKey);
    // A live digit would go out at once, without the stack, and the channel is still taken by the
    // page. The pad has by then shown the digit, so the refusal also has to remove it.
    Touch(*m_pads[5]);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{534}));
    EXPECT_EQ(Sent().size(), 1U) << "nothing sent for the digit";
    EXPECT_EQ(View(*m_display).m_text, "Live : ") << "the digit the pad showed is taken back";
    Release(*m_send);
}

TEST_F(EncoderKeysTest, TimeoutClearsTheStackKeysRows) {
    Select(kFire);
    Touch(*m_format);
    Type("012");
    Enter();
    // 150 tenths are the 15 seconds set on the stack key. The key's rows must go together with the
    // entries, or it would list pages that no longer exist.
    for (int i = 0; i < 150; ++i) {
        Stack().Tick();
    }
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Stack().GetCount(), 0);
}

}  // namespace

namespace {

TEST_F(EncoderKeysTest, InDemoModeThePagedChannelShowsBusyFromHereAndTimesOutInASecond) {
    // Replaces the running state set by the fixture. It has to come before the send, for the page
    // to be handled as a demo page.
    ThePositionState().SetState(PS_DEMO_MODE);
    Select(kFire);
    Touch(*m_format);
    Type("012");
    Press(*m_send);
    Release(*m_send);
    EXPECT_EQ(Trc(kFire).IsBusyFromThisPosition(), 1);
    EXPECT_EQ(Rows().back().substr(34), "SENDING");
    // Ten ticks are the one second allowed in demo mode, where a running position would wait 150.
    // No channel reports the end, so the timeout is what releases the channel.
    for (int i = 0; i < 10; ++i) {
        Stack().Tick();
    }
    EXPECT_EQ(Rows().back().substr(34), "Timeout");
    EXPECT_EQ(Trc(kFire).GetTransmitState().m_nState, 0) << "the channel is released";
}

}  // namespace
