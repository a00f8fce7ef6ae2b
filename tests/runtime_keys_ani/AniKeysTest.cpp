/*
 * Drives the ANI keys with the reports a TRC would raise and checks the rows, status line, alarm
 * posts and packets that result. Tests store a caller on the card or pass a unit number, announce
 * it with NotifyByResource, and then press keys through RunKeyPressFlow. CAniTestView records what
 * the handlers show as plain strings that can be compared. AniVotedTest adds a voted display and
 * its select key, which work on one shared list of units. Acknowledgements are tested in both
 * directions, sent from this position and reported by another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/functions/CAniMessageDisplay.h"
#include "model/functions/CAniVotedDisplay.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "runtime/keys/ani/AniCallers.h"
#include "runtime/keys/ani/CAniEIndicatorHndlr.h"
#include "runtime/keys/ani/CAniVotedDisplayHndlr.h"
#include "runtime/keys/ani/CCallerIdListView.h"
#include "runtime/keys/ani/CEmergencyIndicatorView.h"
#include "runtime/keys/core/CListControlView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;

constexpr uint16_t kChannel = 0x45;

// A key view that keeps what the ANI keys show: caller id rows (name and
// columns joined by '|', newest first, with a selected row), the emergency
// unit, the list control rows and status line 1.
class CAniTestView : public CTestKeyView,
                     public CCallerIdListView,
                     public CEmergencyIndicatorView,
                     public CListControlView {
public:
    using CTestKeyView::CTestKeyView;

    void AddMessage(std::string_view name, std::span<const std::string> columns) override {
        std::string row(name);
        for (const std::string& c : columns) {
            row += "|" + c;
        }
        // Newest goes to the front, so the row dropped at the limit is the oldest.
        m_rows.push_front(row);
        if (m_rows.size() > kMaxRows) {
            m_rows.pop_back();
        }
    }
    void RemoveByName(std::string_view name) override {
        // The name is the text before the first bar, or the whole row if it has no columns. Every
        // row of that name goes, not just the first match.
        std::erase_if(m_rows, [&](const std::string& row) { return row.substr(0, row.find('|')) == name; });
    }
    std::optional<std::string> TakeSelected() override {
        if (m_selected < 0 || m_selected >= static_cast<int>(m_rows.size())) {
            return std::nullopt;
        }
        // Copied out of the deque because RemoveByName erases the row before the name is returned.
        const std::string row = m_rows[static_cast<size_t>(m_selected)];
        std::string name = row.substr(0, row.find('|'));
        RemoveByName(name);
        // The selection is used up, so a second call returns nothing until a test selects a row
        // again.
        m_selected = -1;
        return name;
    }
    void SetEmergencyUnit(std::string_view unit) override { m_unit = std::string(unit); }
    void DeleteAllItems() override { m_items.clear(); }
    void InsertItem(int row, std::string_view text, int image) override {
        // The image number is put before the text, and row may be at most the current item count,
        // which appends.
        m_items.insert(m_items.begin() + row, std::to_string(image) + ":" + std::string(text));
    }
    void SetItemText(int row, int column, std::string_view text) override {
        m_items.at(static_cast<size_t>(row)) += "|" + std::to_string(column) + "=" + std::string(text);
    }
    void DeleteItem(int row) override { m_items.erase(m_items.begin() + row); }
    void EnsureVisible(int) override {}
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    int SetStatusLine(int n, std::string_view text, uint32_t textColour, uint32_t backColour) override {
        // Colours come out in decimal, so white 0xFFFFFF reads 16777215.
        m_statusLine = std::to_string(n) + ":" + std::string(text) + ":" + std::to_string(textColour) + "/" +
                       std::to_string(backColour);
        return 0;
    }

    std::deque<std::string> m_rows;
    int m_selected = -1;
    std::string m_unit;
    Texts m_items;
    std::string m_statusLine;
};

class AniKeysTest : public CKeyHandlerTest {
protected:
    AniKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        // Decoder type 1 makes this card look callers up in the list that gets unit 1234 below;
        // tests may change the type later.
        AddCard<CTrcInfo>("Fire", 4, 5)->m_nAniDecoderType = 1;
        AddCard<CTrcInfo>("Site A", 4, 6);
        AddCard<CTrcInfo>("Site B", 4, 7);
        AddCard<CTrcInfo>("Talk B", 4, 8);
        Build();
        TheCardTable().m_qelInfo.m_aniGeStar["1234"] =
            std::make_unique<CAniListEntry>("Engine 5", "Station 2");
    }

    std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        // The binding is overwritten for whatever data comes in, so each key built here belongs to
        // the TRC at 4/5.
        data->m_wBindingKind = BIND_TRC;
        data->m_card.m_wCage = 4;
        data->m_card.m_wSlot = 5;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CAniTestView>(std::move(data), 2));
        key->CreateHandler(0);
        return key;
    }
    static CAniTestView& View(const CRtFunction& key) {
        return dynamic_cast<CAniTestView&>(*key.GetKeyView());
    }
    CRtTrcInfo& Trc(uint16_t index = kChannel) { return dynamic_cast<CRtTrcInfo&>(*Card(index)); }
    std::vector<std::string> Posted() const { return m_posts.Calls(); }

    CRegistryKeyHost m_registry;
    // Takes the address of m_registry and so must be declared after it; being destroyed first, it
    // never outlives the host.
    CKeyHandlerHostGuard m_routing{&m_registry};
    CCapturingTxThread m_tx;
    CRecordingServices m_posts;
    CClockGuard m_clock{0, 1'000'000};
};

// The emergency-acknowledged command of a caller: opcode 92 to every
// position, the channel, the text zero-padded to 32 bytes.
Bytes Acknowledged(const std::string& caller) {
    const Bytes head{0x80, 0x00, 0x00, 0x34, 92, 0x00, 34, 0x00, 0x45};
    // Seven header bytes and a payload of 34: two for the channel and 32 for the text. The head
    // already includes the channel, so room is 41 - 9 = 32, and a longer caller is cut to that.
    Bytes packet(7 + 34, 0);
    std::copy(head.begin(), head.end(), packet.begin());
    const size_t room = packet.size() - head.size();
    std::copy_n(caller.begin(), std::min(caller.size(), room), packet.begin() + head.size());
    return packet;
}

TEST_F(AniKeysTest, CallersComeFromTheListOfTheCardsDecoder) {
    struct Case {
        int decoder;
        const char* unit;
        int result;
        Texts expect;  // id, name, group
    };
    const std::vector<Case> cases = {
        {1, "1234", 1, {"1234", "Engine 5", "Station 2"}},
        {1, "777", 1, {"", "777", ""}},
        {0, "1234", 1, {"", "1234", ""}},
        {5, "1234", 0, {"", "before", "before"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoder);
        Trc().m_nAniDecoderType = c.decoder;
        Trc().SetEmergencyAni(c.unit);
        // The strings start as "before" to reveal what a lookup leaves alone. Decoder 5 returns 0
        // and clears the id but does not touch name or group. Decoder 0 succeeds without using the
        // list, so the listed 1234 comes back as its own name.
        std::string id = "before";
        std::string name = "before";
        std::string group = "before";
        EXPECT_EQ(LookupAniCaller(Card(kChannel), 1, id, name, group), c.result);
        EXPECT_EQ((Texts{id, name, group}), c.expect);
    }
    std::string id;
    std::string name;
    std::string group;
    // The card's decoder is still 5 here, yet the entry is found: this lookup takes no card.
    // Unlike the other one, it also fills in the id of an unlisted unit.
    LookupVotedAniCaller(1234, id, name, group);
    EXPECT_EQ((Texts{id, name, group}), (Texts{"1234", "Engine 5", "Station 2"}));
    LookupVotedAniCaller(55, id, name, group);
    EXPECT_EQ((Texts{id, name, group}), (Texts{"55", "55", ""}));
}

TEST_F(AniKeysTest, TheEmergencyDisplayListsAcknowledgesAndClears) {
    auto emergencies = std::make_unique<CAniMessageDisplay>();
    emergencies->m_nDisplayType = 1;
    emergencies->m_nShowCallerId = 1;
    emergencies->m_nShowGroup = 1;
    auto display = Key(std::move(emergencies));
    auto calls = Key(std::make_unique<CAniMessageDisplay>());
    auto clear = Key(Function(83, BIND_TRC, 4, 5));

    Trc().SetEmergencyAni("1234");
    // Detail 0 announces a new emergency whose caller is read from the card, so SetEmergencyAni
    // has to come first. Detail 1, used further down, is an acknowledgement and brings the caller
    // as text.
    NotifyByResource(kChannel, 82, 0, 1, nullptr);
    Trc().SetEmergencyAni("777");
    NotifyByResource(kChannel, 82, 0, 1, nullptr);
    // An unlisted id names itself, with empty caller id and group columns.
    EXPECT_EQ(View(*display).m_rows, (std::deque<std::string>{"777||", "Engine 5|1234|Station 2"}));
    // This display was left at its default type and must ignore emergencies.
    EXPECT_TRUE(View(*calls).m_rows.empty());

    // The clear key without a selected row.
    EXPECT_EQ(RunKeyPressFlow(*clear, 1, nullptr), 1);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1001}));
    // Row 1 is the older one, Engine 5. The packet then carries the displayed name, not the unit
    // id 1234.
    View(*display).m_selected = 1;
    RunKeyPressFlow(*clear, 1, nullptr);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{Acknowledged("Engine 5")}));
    EXPECT_EQ(View(*display).m_rows, (std::deque<std::string>{"777||"}));
    // Another position's acknowledgement removes the caller's rows.
    NotifyByResource(kChannel, 82, 1, 1, "777");
    EXPECT_TRUE(View(*display).m_rows.empty());
}

TEST_F(AniKeysTest, SeventeenEmergenciesKeepTheSixteenNewestOnTheIndicator) {
    auto indicator = Key(Function(84, BIND_TRC, 4, 5));
    auto display = std::make_unique<CAniMessageDisplay>();
    display->m_nDisplayType = 1;
    auto list = Key(std::move(display));
    // With nothing pending the indicator refuses the press with 0, whereas the clear key without a
    // selection reports its message and still returns 1.
    EXPECT_EQ(RunKeyPressFlow(*indicator, 1, nullptr), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1000}));

    for (int i = 1; i <= 17; ++i) {
        Trc().SetEmergencyAni("U" + std::to_string(i));
        NotifyByResource(kChannel, 84, 0, 1, nullptr);
        NotifyByResource(kChannel, 82, 0, 1, nullptr);
    }
    // A reference to the handler's own list, so the later checks see each change without fetching
    // it again.
    const auto& pending = dynamic_cast<CAniEIndicatorHndlr&>(*indicator->GetHandler()).GetPending();
    ASSERT_EQ(pending.size(), 16U);
    EXPECT_EQ(pending.front(), "U17");
    // U1, the oldest, was pushed out by the seventeenth.
    EXPECT_EQ(pending.back(), "U2");
    EXPECT_EQ(View(*indicator).m_unit, "U17");
    EXPECT_EQ(View(*indicator).m_nFlashing, 1);

    // A press acknowledges the newest everywhere; the next newest shows.
    EXPECT_EQ(RunKeyPressFlow(*indicator, 1, nullptr), 1);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{Acknowledged("U17")}));
    EXPECT_EQ(View(*indicator).m_unit, "U16");
    // The press on the indicator also removed U17 from the separate emergency display.
    EXPECT_EQ(View(*list).m_rows.front(), "U16");
    // Acknowledged elsewhere, one by one, down to none.
    for (int i = 16; i >= 2; --i) {
        // Fifteen callers are left after the press. Each one acknowledged is the newest, so the
        // unit shown has to change every time until none remains.
        NotifyByResource(kChannel, 84, 1, 1, ("U" + std::to_string(i)).c_str());
    }
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(View(*indicator).m_unit, "None");
    EXPECT_EQ(View(*indicator).m_nFlashing, 0);
}

class AniVotedTest : public AniKeysTest {
protected:
    AniVotedTest() {
        auto data = std::make_unique<CAniVotedDisplay>();
        data->m_nShowCallerId = 1;
        data->m_nShowVotedChannel = 1;
        // Each row names a voter channel, the input to watch on it and the channel to select. For
        // Site B the last differs from the first, so a mix-up of the two would be noticed.
        for (const auto& [voter, port, select] :
             {std::tuple{"Site A", 3, "Site A"}, std::tuple{"Site B", 2, "Talk B"}}) {
            auto row = std::make_unique<CAniVotedListEntry>();
            row->m_strVoterChannel = voter;
            row->m_nVoterPort = port;
            row->m_strSelectChannel = select;
            data->m_voterList.push_back(std::move(row));
        }
        m_display = Key(std::move(data));
        m_select = Key(Function(102, BIND_TRC, 4, 5));
    }
    CAniVotedDisplayHndlr& Display() {
        return dynamic_cast<CAniVotedDisplayHndlr&>(*m_display->GetHandler());
    }
    void Receive(int unit, bool emergency) {
        // Bit 31 marks an emergency and the low bits hold the unit. The constant is unsigned, so
        // widening it to 64 bits does not spread the sign over the upper half.
        NotifyByResource(kChannel, 101, 0, unit | (emergency ? static_cast<intptr_t>(0x80000000U) : 0),
                         nullptr);
    }
    // Voter input `port` (1 to 8) of the TRC hears the unit (state 1).
    void Hears(uint16_t trc, int port) {
        // Inputs are active low in the first byte: port 2 clears bit 1 and gives 0xFD, leaving the
        // other seven at 1.
        Trc(trc).GetVoterState().SetInputStatus(static_cast<uint8_t>(~(1U << (port - 1))), 0xFF, 0xFF);
    }
    std::vector<int> Units() {
        std::vector<int> units;
        for (int i = 0; i < Display().GetCount(); ++i) {
            // Folds the emergency flag into bit 15, so one number shows order and kind together:
            // emergency 1234 is 1234 | 0x8000. Unit ids must stay below 0x8000 for this.
            units.push_back(Display().GetEntry(i).m_wUnitId | (Display().GetEntry(i).m_nEmergency << 15));
        }
        return units;
    }

    // As members of the derived fixture, the keys are destroyed before the registry and the other
    // base members they were built with.
    std::unique_ptr<CRtFunction> m_display;
    std::unique_ptr<CRtFunction> m_select;
};

TEST_F(AniVotedTest, AnEmergencyGoesFirstOverAFullListAndRepeatsItsAlarm) {
    for (int unit = 1; unit <= 16; ++unit) {
        Receive(unit, false);
    }
    Receive(17, false);  // dropped: the list is full of ordinary ids
    ASSERT_EQ(Display().GetCount(), 16);
    EXPECT_EQ(Units().back(), 16);
    EXPECT_TRUE(Posted().empty());

    Receive(1234, true);
    EXPECT_EQ(Display().GetCount(), 16);
    // The emergency takes the first place and the last ordinary id, 16, makes room for it, so 15
    // ends the list.
    EXPECT_EQ(Units().front(), 1234 | 0x8000);
    EXPECT_EQ(Units().back(), 15);
    EXPECT_EQ(View(*m_display).m_items.front(), "0:Engine 5|1=1234|2=???");
    EXPECT_EQ(View(*m_display).m_items.size(), 16U);
    EXPECT_EQ(Display().IsAlarmOn(), 1);
    for (int tick = 0; tick < 100; ++tick) {
        TheTimedObjList().TickAll();
    }
    EXPECT_EQ(Posted(), (std::vector<std::string>{"P32874:4", "P32874:4"}));

    // Acknowledging the emergency stops the alarm.
    RunKeyPressFlow(*m_select, 1, nullptr);
    EXPECT_EQ(Display().IsAlarmOn(), 0);
    EXPECT_EQ(View(*m_select).m_statusLine, "1:Engine 5:16777215/12582912");
    // The unit follows the channel low byte first: 1234 is 0x04D2, sent as D2 04. The next byte is
    // 1 for an emergency and 0 for an ordinary id.
    EXPECT_EQ(m_tx.m_packets.front(),
              (Bytes{0x80, 0x00, 0x00, 0x34, 93, 0x00, 0x06, 0x45, 0x00, 0xD2, 0x04, 0x01, 0x00}));
    for (int tick = 0; tick < 100; ++tick) {
        TheTimedObjList().TickAll();
    }
    // Still the two posts from before: another hundred ticks add none once the alarm is off.
    EXPECT_EQ(Posted().size(), 2U);
}

TEST_F(AniVotedTest, EmergenciesStayBeforeOrdinaryIdsAndAFullListOfThemDropsNone) {
    Receive(1, false);
    Receive(2, true);
    Receive(3, true);
    Receive(2, true);  // a repeat refreshes its row only
    EXPECT_EQ(Units(), (std::vector<int>{2 | 0x8000, 3 | 0x8000, 1}));
    // Units 2 and 3 plus these fourteen make sixteen emergencies. The list is full after 22, so it
    // is 23 that displaces ordinary unit 1.
    for (int unit = 10; unit < 24; ++unit) {
        Receive(unit, true);
    }
    ASSERT_EQ(Display().GetCount(), 16);
    EXPECT_EQ(Units().back(), 23 | 0x8000);  // the ordinary id was pushed out
    // Emergencies do not displace each other: with no ordinary id left to push out, the newcomer
    // is dropped.
    Receive(99, true);
    const std::vector<int> units = Units();
    EXPECT_EQ(units.back(), 23 | 0x8000);
    EXPECT_EQ(std::count(units.begin(), units.end(), 99 | 0x8000), 0);
    EXPECT_EQ(View(*m_display).m_items.size(), 16U);
}

TEST_F(AniVotedTest, AnAcknowledgedOrdinaryIdReturnsOnlyAfterThirtySeconds) {
    Receive(42, false);
    RunKeyPressFlow(*m_select, 1, nullptr);
    EXPECT_EQ(Display().GetCount(), 0);
    m_clock.AdvanceTime(29);
    Receive(42, false);
    EXPECT_EQ(Display().GetCount(), 0);
    // Each repeat restarts the 30 seconds.
    m_clock.AdvanceTime(29);
    Receive(42, false);
    EXPECT_EQ(Display().GetCount(), 0);
    // The second repeat came 58 seconds after the acknowledgement and was still held back, since
    // just 29 had passed since the first. Exactly 30 seconds after the latest repeat is enough to
    // be listed again.
    m_clock.AdvanceTime(30);
    Receive(42, false);
    EXPECT_EQ(Display().GetCount(), 1);
    // An empty list refuses the select key with message 1002.
    RunKeyPressFlow(*m_select, 1, nullptr);
    // The first press empties the list and this one finds nothing. A single 1002 confirms that the
    // unit really had returned.
    RunKeyPressFlow(*m_select, 1, nullptr);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1002}));
}

TEST_F(AniVotedTest, AcknowledgingSelectsOnlyTheChannelOfTheSiteThatHeardTheUnit) {
    Hears(0x46, 1);  // Site A hears on another port than its row's
    Hears(0x47, 2);
    auto fire = Key(Function(47, BIND_TRC, 4, 5));
    RunKeyPressFlow(*fire, 1, nullptr);
    // Fire is selected beforehand so the test can show that acknowledging drops it in favour of
    // Talk B.
    ASSERT_EQ(GetChannelSelectState(Card(0x45), 0), 1);
    // Talk B starts muted, because the acknowledgement must make it audible as well as select it.
    Trc(0x48).SetMuted(1);
    Receive(1234, false);
    // Site A's row watches port 3, but the unit is heard on port 1, so that row does not match.
    // Site B matches on port 2, and the column shows its select channel, not the voter's name.
    EXPECT_EQ(View(*m_display).m_items.front(), "1:Engine 5|1=1234|2=Talk B");
    m_tx.m_packets.clear();

    RunKeyPressFlow(*m_select, 1, nullptr);
    EXPECT_EQ(GetChannelSelectState(Card(0x48), 0), 1);
    EXPECT_EQ(GetChannelSelectState(Card(0x45), 0), 0);
    EXPECT_EQ(IsChannelMuted(Card(0x48), 0), 0);
    // 93 to every position, then the select (72/0) and level (81/0) of
    // Talk B to the own position.
    const std::vector<Bytes>& sent = m_tx.m_packets;
    ASSERT_GE(sent.size(), 3U);
    EXPECT_EQ(sent.front(),
              (Bytes{0x80, 0x00, 0x00, 0x34, 93, 0x00, 0x06, 0x45, 0x00, 0xD2, 0x04, 0x00, 0x00}));
    // Searched for instead of indexed, since other packets may lie between the first and the last;
    // those two have fixed places.
    EXPECT_NE(
        std::find(sent.begin(), sent.end(), Bytes{0x00, 0x34, 0x00, 0x34, 72, 0x00, 0x03, 0x00, 0x48, 0x02}),
        sent.end());
    EXPECT_EQ(sent.back(), (Bytes{0x00, 0x34, 0x00, 0x34, 81, 0x00, 0x04, 0x00, 0x48, 15, 1}));
    EXPECT_EQ(Display().GetLastAcknowledged().m_wUnitId, 1234);
}

TEST_F(AniVotedTest, AnotherPositionsAcknowledgementRemovesOnlyAMatchingFirstEntry) {
    Receive(5, true);
    Receive(6, false);
    // Unit 6 is listed, but second. Detail 2 is compared with the first entry alone.
    NotifyByResource(kChannel, 101, 2, 6, nullptr);
    EXPECT_EQ(Display().GetCount(), 2);
    NotifyByResource(kChannel, 101, 2, 5, nullptr);  // not an emergency: no match
    EXPECT_EQ(Display().GetCount(), 2);
    // Both the unit and the emergency bit must match. Removing the last emergency also silences
    // the alarm, and nothing is sent, so the other position's acknowledgement is not echoed.
    NotifyByResource(kChannel, 101, 2, 5 | static_cast<intptr_t>(0x80000000U), nullptr);
    EXPECT_EQ(Units(), (std::vector<int>{6}));
    EXPECT_EQ(Display().IsAlarmOn(), 0);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

}  // namespace
