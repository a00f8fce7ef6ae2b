/*
 * Drives the call stack returned by EncoderCallStack() with a test owner in the place of an
 * encoder key. A test pushes entries, starts them with SendFrom, and then plays the radio's part
 * by calling OnTransmitEnded, OnPageSent or Tick itself. The outcome is read from three places:
 * the statuses of the entries, the codes the owner recorded, and the notifications the fixture
 * collected. The stack, the selection list and the transmit owner are reached through free
 * functions and shared by whatever runs, so tests that loop over cases call Reset first, and
 * pointers to local objects are taken back before those objects go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/functions/CEncoderSingleButton.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/TransmitOwner.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderHistoryHost.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"

namespace {

using Entry = CEncoderStackEntry;

// A page owner that records the codes it is asked to send and answers as
// the test says: sent on `channels` channels, left invalid, or refused.
class CStackTestOwner : public CKeyPressHndlr, public CEncoderPageOwner {
public:
    // Stack entries hold a plain pointer to their owner. ForgetOwner sets it to null in the
    // entries of this owner, so an entry that outlives its key no longer points at a destroyed
    // object.
    ~CStackTestOwner() override { EncoderCallStack().ForgetOwner(this); }
    // The return value and the status answer different questions. 0 refuses and stops the run,
    // while 1 means the entry was dealt with, whether it is now sending or was marked invalid. The
    // code is recorded before the refusal is looked at, so a refused page still counts in m_sent.
    int SendPage(CEncoderStackEntry& entry) override {
        m_sent.push_back(entry.code);
        if (m_refuse) {
            return 0;
        }
        if (m_channels == 0) {
            entry.status = Entry::kInvalid;
            return 1;
        }
        entry.status = Entry::kSending;
        // Counts the channels that have yet to confirm. With 2 the entry stays kSending after the
        // first OnTransmitEnded and becomes kSent on the second.
        entry.pending = m_channels;
        return 1;
    }
    CKeyPressHndlr& PageHandler() override { return *this; }
    std::string PageName() const override { return "Fire page"; }
    const CEncoderFormatBase* PageFormat() const override { return nullptr; }
    const CEncoderSingleButton* SingleButton() const override { return m_button.get(); }
    CCardDef* SteeredTrc() override { return m_steered; }

    std::vector<std::string> m_sent;
    int m_channels = 1;
    bool m_refuse = false;
    std::unique_ptr<CEncoderSingleButton> m_button;
    CCardDef* m_steered = nullptr;
};

class CEncoderCallStackTest : public CKeyHandlerTest {
protected:
    // Both TRCs sit in cage 0, so their slot is their card index: Trc(5) is Fire and Trc(6) is
    // Police. Their delays are chosen around the 100 ms tick: 1200 ms is twelve ticks, 50 ms is
    // less than one.
    CEncoderCallStackTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 0, 5)->m_nInterPageDelay = 1200;
        AddCard<CTrcInfo>("Police", 0, 6)->m_nInterPageDelay = 50;
        Build();
    }
    CEncoderCallStack& Stack() { return EncoderCallStack(); }
    CRtTrcInfo* Trc(int index) { return dynamic_cast<CRtTrcInfo*>(Card(index)); }

    // The raw pointer is taken before the entry is moved into the stack, which owns it from then
    // on. It may be used only as long as the entry is on the stack. A push the stack refuses gives
    // nullptr.
    Entry* Add(const std::string& code, CStackTestOwner& owner, bool force = false) {
        auto entry = std::make_unique<Entry>(&owner, code);
        entry->status = Entry::kStacked;
        Entry* raw = entry.get();
        return Stack().Push(std::move(entry), force) != 0 ? raw : nullptr;
    }
    std::vector<int> Statuses() {
        std::vector<int> statuses;
        for (int i = 0; i < Stack().GetCount(); ++i) {
            statuses.push_back(Stack().GetAt(i)->status);
        }
        return statuses;
    }
    // One Tick of the stack stands for a tenth of a second, so 150 calls make 15 seconds.
    void Tick(int tenths) {
        for (int i = 0; i < tenths; ++i) {
            Stack().Tick();
        }
    }
    std::vector<std::string> Told() { return m_notifications.Calls(); }
    // Makes the channel at the slot the only one selected here.
    void SelectOnly(uint16_t slot) {
        while (ThePositionRuntime().SelectionList().GetLastUsedIndex() >= 0) {
            ThePositionRuntime().SelectionList().Remove(ThePositionRuntime().SelectionList().GetAt(0));
        }
        m_select.reset();  // before the data it reads as it goes
        m_selectData = Function(47, BIND_TRC, 0, slot);
        m_select = std::make_unique<CKeyPressHndlr>();
        // The handler gets a plain pointer to data that m_selectData owns. That is why the old
        // handler is dropped before the data is replaced, and why the data is set before
        // RegisterHandler is called.
        m_select->m_pFunctionData = m_selectData.get();
        m_select->RegisterHandler();
        ThePositionRuntime().SelectionList().Add(m_select.get());
    }

    CStackTestOwner m_owner;
    // Declared before m_select so that it is destroyed after it; the handler points into this
    // data.
    std::unique_ptr<CData> m_selectData;
    std::unique_ptr<CKeyPressHndlr> m_select;
};

TEST_F(CEncoderCallStackTest, HoldsFiftyPagesUnlessForced) {
    // The loop runs to kCapacity, but the counts below are the literals 50 and 51, so a change of
    // the constant makes this test fail.
    for (int i = 0; i < CEncoderCallStack::kCapacity; ++i) {
        ASSERT_NE(Add(std::to_string(i), m_owner), nullptr) << i;
    }
    EXPECT_EQ(Add("51", m_owner), nullptr) << "a 51st page from the pad is refused";
    EXPECT_EQ(Stack().GetCount(), 50);
    EXPECT_NE(Add("51", m_owner, true), nullptr) << "a Send or auto-send push is taken";
    EXPECT_EQ(Stack().GetCount(), 51);
}

TEST_F(CEncoderCallStackTest, SendsPagesOneAfterTheOtherAsChannelsConfirm) {
    // Two channels for each page means that two OnTransmitEnded calls are needed before the next
    // page may start.
    m_owner.m_channels = 2;
    Add("012", m_owner);
    Add("345", m_owner);
    CKeyPressHndlr sendKey;
    // Makes the key the transmit owner and tells the stack that this transmit is its own to
    // release. The stack lets go of it when the last page starts, which also keeps the local key
    // from being left behind as owner.
    Stack().TakeTransmit(&sendKey);

    ASSERT_EQ(Stack().SendFrom(true), 1);
    EXPECT_EQ(m_owner.m_sent, (std::vector<std::string>{"012"}));
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSending, Entry::kStacked}));
    EXPECT_TRUE(Stack().IsSending());

    Stack().OnTransmitEnded(Trc(5));
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSending, Entry::kStacked}))
        << "one channel still to confirm";
    EXPECT_EQ(TransmitOwner(), &sendKey);
    // Forgets what the first page caused, so that the list compared below holds just what the last
    // page's start sends out.
    m_notifications.Clear();
    Stack().OnTransmitEnded(Trc(6));
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSent, Entry::kSending}));
    EXPECT_EQ(m_owner.m_sent, (std::vector<std::string>{"012", "345"}));
    // The last page started: the Send keys hear that nothing more is to
    // send, and the Send key's transmit ends.
    EXPECT_EQ(Told(), (std::vector<std::string>{"H31:29,0+src", "H31:29,1+src", "H29:16384,0+src"}));
    EXPECT_EQ(TransmitOwner(), nullptr);

    // The first entry is already kSent, so these two confirmations count for the second one, which
    // is the entry now sending.
    Stack().OnTransmitEnded(Trc(5));
    Stack().OnTransmitEnded(Trc(6));
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSent, Entry::kSent}));
    EXPECT_TRUE(Stack().HasSent());
    EXPECT_FALSE(Stack().HasUnsent());
}

TEST_F(CEncoderCallStackTest, StackReleasesOnlyTheTransmitItsSendKeyTook) {
    CKeyPressHndlr transmitKey;
    // Ownership is set directly, without TakeTransmit, so the stack has no claim on it and must
    // leave it in place when its only page starts and ends.
    SetTransmitOwner(&transmitKey);
    Add("012", m_owner);
    ASSERT_EQ(Stack().SendFrom(true), 1);
    Stack().OnTransmitEnded(Trc(5));
    EXPECT_EQ(TransmitOwner(), &transmitKey) << "an auto-send page leaves another key's transmit alone";
    // The owner is shared state and transmitKey is a local, so the pointer is taken back before
    // the key goes.
    SetTransmitOwner(nullptr);
}

TEST_F(CEncoderCallStackTest, WatchdogTimesThePageOutAndFreesItsChannels) {
    struct Case {
        bool demo;
        int tenths;
    };
    // A page may stay unconfirmed for 15 seconds in the running state, but for just one second in
    // demo mode.
    for (const Case& c : {Case{false, 150}, Case{true, 10}}) {
        SCOPED_TRACE(c.demo);
        Stack().Reset();
        ThePositionState().SetState(c.demo ? PS_DEMO_MODE : PS_RUNNING);
        Add("012", m_owner);
        Add("345", m_owner);
        Stack().BuildChannelList();
        // The test owner transmits nothing, so the channel is put in encoder mode by hand. Only
        // then does the later state of 0 show that the watchdog released it.
        CTrcTransmitState keyed;
        keyed.m_nState = CEncoderCallStack::kModeEncoder;
        Trc(5)->SetTransmitState(keyed);
        // The channel list is the selected channels; with none selected the
        // steered channel of the entry stands for them.
        ASSERT_EQ(Stack().SendFrom(true), 1);
        Stack().GetAt(0)->steered = Trc(5);
        m_notifications.Clear();

        // Stops one tick short of the limit: after 149 ticks in the first case the page is still
        // sending. The 150th tick times it out and starts the next page in the same call.
        Tick(c.tenths - 1);
        EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSending, Entry::kStacked}));
        Tick(1);
        EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kTimeout, Entry::kSending}));
        EXPECT_EQ(Trc(5)->GetTransmitState().m_nState, 0);
        const std::vector<std::string> told = Told();
        // Guards the two index reads below. Further notifications may follow, since the second
        // page also starts in this tick, so only the first two are compared.
        ASSERT_GE(told.size(), 2U);
        EXPECT_EQ(told[0], "H31:29,0+src");
        EXPECT_EQ(told[1], "E163@5:32,0");
    }
}

TEST_F(CEncoderCallStackTest, StackedPageWaitsTheInterPageDelayAfterItsTalkDelay) {
    // The next page leaves the delay after the talk delay report, rounded
    // down to tenths; a delay under 100 ms waits one tick.
    struct Case {
        int channelSlot;
        int ticks;
    };
    // 1200 ms gives twelve tenths. 50 ms rounds down to zero tenths, yet the page still waits for
    // one tick.
    for (const Case& c : {Case{5, 12}, Case{6, 1}}) {
        SCOPED_TRACE(c.channelSlot);
        Stack().Reset();
        // Reset empties the stack but not the owner's record, which would otherwise still hold the
        // codes of the case before.
        m_owner.m_sent.clear();
        // The selection must be in place before BuildChannelList, which makes its list from the
        // selected channels.
        SelectOnly(static_cast<uint16_t>(c.channelSlot));
        Add("012", m_owner);
        Add("345", m_owner);
        Stack().BuildChannelList();
        ASSERT_EQ(Stack().Channels().size(), 1U);

        ASSERT_EQ(Stack().SendFrom(true), 1);
        EXPECT_TRUE(Stack().GetAt(0)->stacked);
        // The talk delay report alone marks the page as sent. The next page stays stacked while
        // the delay runs, instead of starting at once as it does after OnTransmitEnded.
        Stack().OnPageSent(Trc(c.channelSlot));
        EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSent, Entry::kStacked}));
        EXPECT_TRUE(Stack().IsInterPageWaiting());
        // For the 50 ms channel this is zero ticks, so the check that follows shows that the page
        // does not leave within OnPageSent itself.
        Tick(c.ticks - 1);
        EXPECT_EQ(m_owner.m_sent.size(), 1U);
        Tick(1);
        EXPECT_EQ(m_owner.m_sent, (std::vector<std::string>{"012", "345"}));
        EXPECT_FALSE(Stack().GetAt(1)->stacked) << "the last page has none to follow";
    }
}

TEST_F(CEncoderCallStackTest, TimeoutClearsAStackWithUnsentPagesOnly) {
    // The timeout is given in seconds and counted in tenths: 15 becomes 150 ticks, so the stack is
    // still there after 149.
    Stack().SetTimeout(15);
    Add("012", m_owner);
    Stack().RestartTimeout();
    Tick(149);
    EXPECT_EQ(Stack().GetCount(), 1);
    Tick(1);
    EXPECT_EQ(Stack().GetCount(), 0);
    EXPECT_EQ(Told().back(), "H31:24,2+src");

    // The status is overwritten through the returned pointer, which gives a stack with no unsent
    // page without sending anything.
    Add("345", m_owner)->status = Entry::kSent;
    Stack().RestartTimeout();
    Tick(150);
    EXPECT_EQ(Stack().GetCount(), 1) << "a stack of sent pages stays";

    // Zero seconds means no timeout at all rather than one that ends at once; 20 seconds become
    // 200 tenths.
    Stack().ExtendTimeout(0);
    EXPECT_EQ(Stack().GetTimeoutTenths(), CEncoderCallStack::kNoTimeout);
    Stack().ExtendTimeout(20);
    EXPECT_EQ(Stack().GetTimeoutTenths(), 200);
}

TEST_F(CEncoderCallStackTest, ReleasingSendAbortsThePagesNotStarted) {
    Add("012", m_owner);
    Add("345", m_owner);
    Add("678", m_owner);
    ASSERT_EQ(Stack().SendFrom(true), 1);
    Stack().AbortRest();
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kSending, Entry::kAborted, Entry::kAborted}));
    // The end of the page on the air would normally start the next one. Aborted entries are passed
    // over, so the owner is still asked for one page only.
    Stack().OnTransmitEnded(Trc(5));
    EXPECT_EQ(m_owner.m_sent.size(), 1U);

    // Puts each entry back to kStacked, the page that was already sent as well as the two aborted
    // ones.
    Stack().RequeueAll();
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kStacked, Entry::kStacked, Entry::kStacked}));
}

TEST_F(CEncoderCallStackTest, EntriesOfAKeyThatGoesAreNeverSent) {
    auto gone = std::make_unique<CStackTestOwner>();
    Add("012", *gone);
    Add("345", m_owner);
    // The owner's destructor calls ForgetOwner. The entry keeps its place on the stack with a null
    // owner; the next SendFrom marks it kInvalid and goes on to the following entry in the same
    // call.
    gone.reset();
    EXPECT_EQ(Stack().GetAt(0)->owner, nullptr);

    ASSERT_EQ(Stack().SendFrom(true), 1);
    EXPECT_EQ(Statuses(), (std::vector<int>{Entry::kInvalid, Entry::kSending}));
    EXPECT_EQ(m_owner.m_sent, (std::vector<std::string>{"345"}));
}

TEST_F(CEncoderCallStackTest, SendingPagesStayUntilTheyEnd) {
    Add("012", m_owner);
    Add("345", m_owner);
    ASSERT_EQ(Stack().SendFrom(true), 1);
    // A result of 0 means nothing was removed. The first entry still waits for its channel, so
    // neither RemoveAt nor RemoveLast may take it away.
    EXPECT_EQ(Stack().RemoveAt(0), 0);
    EXPECT_EQ(Stack().RemoveLast(), 1);
    EXPECT_EQ(Stack().RemoveLast(), 0) << "the page being sent stays";
    EXPECT_EQ(Stack().GetCount(), 1);
}

TEST_F(CEncoderCallStackTest, RefusedSendStopsTheRun) {
    m_owner.m_refuse = true;
    Add("012", m_owner);
    Add("345", m_owner);
    EXPECT_EQ(Stack().SendFrom(true), 0);
    // The second page was not even offered to the owner: the first refusal ends the run and leaves
    // no current entry.
    EXPECT_EQ(m_owner.m_sent.size(), 1U);
    EXPECT_EQ(Stack().GetCurrent(), -1);
}

TEST_F(CEncoderCallStackTest, PagesFollowEachOtherOnlyWithTheSameSteering) {
    // Builds the settings of a single button bound to the TRC in the given slot. Two owners are
    // needed because the steering belongs to the key and not to the entry.
    auto steered = [](uint16_t bits, uint16_t slot) {
        auto key = std::make_unique<CEncoderSingleButton>();
        key->m_wSteeringTypes = bits;
        key->m_wBindingKind = BIND_TRC;
        key->m_card.m_wSlot = slot;
        key->m_card.m_nCardType = kCardTypeTrc;
        return key;
    };
    CStackTestOwner first;
    CStackTestOwner second;
    struct Case {
        uint16_t firstBits;
        uint16_t firstSlot;
        uint16_t secondBits;
        uint16_t secondSlot;
        int expected;
    };
    const Case cases[] = {
        {CEncoderSingleButton::STEER_TRC, 5, CEncoderSingleButton::STEER_TRC, 5, 1200},
        {CEncoderSingleButton::STEER_TRC, 5, CEncoderSingleButton::STEER_TRC, 6, -1},
        {CEncoderSingleButton::STEER_TRC, 5, CEncoderSingleButton::STEER_BURST_TONE, 5, -1},
    };
    for (const Case& c : cases) {
        Stack().Reset();
        first.m_button = steered(c.firstBits, c.firstSlot);
        second.m_button = steered(c.secondBits, c.secondSlot);
        Add("012", first);
        Add("345", second);
        // CanStack looks at the entry and the one after it. It gives the channel's delay in
        // milliseconds, here Fire's 1200, or -1 when the TRC or the kind of steering differs.
        EXPECT_EQ(Stack().CanStack(0), c.expected) << c.firstSlot << "/" << c.secondSlot;
    }
    // A steered page whose TRC is not among the selected channels does not
    // stack with a page on the selected channels.
    Stack().Reset();
    first.m_button = steered(CEncoderSingleButton::STEER_TRC, 5);
    first.m_steered = Trc(5);
    Add("012", first);
    Add("345", m_owner);
    EXPECT_EQ(Stack().CanStack(0), -1) << "no channels selected";
}

TEST_F(CEncoderCallStackTest, HistoryHearsEveryConfirmedChannel) {
    struct CHistory : CEncoderHistoryHost {
        void AddEntry(const CEncoderStackEntry& entry, CCardDef* channel) override {
            rows.push_back(entry.code + "@" + std::to_string(channel->m_card.m_wSlot));
        }
        std::vector<std::string> rows;
    } history;
    // The host is a local object held by pointer, so it has to be uninstalled again before the
    // test returns.
    InstallEncoderHistoryHost(&history);
    m_owner.m_channels = 2;
    Add("012", m_owner);
    Stack().SendFrom(true);
    Stack().OnTransmitEnded(Trc(5));
    Stack().OnTransmitEnded(Trc(6));
    // Both channels have confirmed by now, so a second report from slot 6 must not add a third
    // row.
    Stack().OnTransmitEnded(Trc(6));
    InstallEncoderHistoryHost(nullptr);
    EXPECT_EQ(history.rows, (std::vector<std::string>{"012@5", "012@6"}));
}

}  // namespace
