/*
 * Tests how the selected keys turn into a list of usable channel cards, and how the channel
 * accessors read and write card state. A rack with a main and backup pair, two more channels, a
 * receiver and the own console is built, keys are put on the position's selection list, and the
 * result code is compared together with the cards collected. Selection list, local busy map and
 * position state are reached through global accessors, so the rack has to be built before keys are
 * selected, and modes are reset between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CCardArray.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CPhonePatchHost.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/ChannelState.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr uint16_t kTypeSelect = 47;

// A phone patch on a TRC, released by the channel operations.
class CFakePhonePatch : public CPhonePatchHost {
public:
    // Registers this object as the phone patch host for as long as it lives; the destructor takes
    // it out again, so that no pointer to a finished local object stays installed.
    explicit CFakePhonePatch(CCardDef* trc) : m_trc(trc) { InstallPhonePatchHost(this); }
    ~CFakePhonePatch() override { InstallPhonePatchHost(nullptr); }
    CFakePhonePatch(const CFakePhonePatch&) = delete;
    CFakePhonePatch& operator=(const CFakePhonePatch&) = delete;
    bool IsPhonePatchOn() override { return m_on; }
    CCardDef* GetPhonePatchTrc() override { return m_trc; }
    void ReleasePhonePatch() override { m_on = false; }
    CCardDef* m_trc;
    bool m_on = true;
};

class ChannelChecksTest : public CKeyHandlerTest {
protected:
    // Fire (0,5) with its backup Fire B (0,6), Police (0,7), EMS (0,10),
    // receiver Rx (0,8), the own PIC.
    void BuildRack() {
        // The two cards name each other as backup, which makes them one channel: selecting or
        // setting one also reaches the other.
        AddCard<CTrcInfo>("Fire", 0, 5)->SetBackupName("Fire B");
        AddCard<CTrcInfo>("Fire B", 0, 6)->SetBackupName("Fire");
        AddCard<CTrcInfo>("Police", 0, 7);
        AddCard<CTrcInfo>("EMS", 0, 10);
        AddCard<CTriInfo>("Rx", 0, 8);
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
        // Has to follow Build, which provides the runtime card. Card 5 is then the active one of
        // the pair and card 6 the standby.
        Trc(6)->SetStandby(1);
    }
    // Gives null when the card at the index is not a TRC, such as the receiver at 8.
    CRtTrcInfo* Trc(int index) { return dynamic_cast<CRtTrcInfo*>(Card(index)); }

    // A select key on the card at the slot, selected at this position.
    void Select(uint16_t kind, uint16_t slot, uint16_t subIndex = 0) {
        // Each key is allocated on its own, because the selection list keeps the address of its
        // handler; the vector may grow and move its pointers without moving the handlers.
        auto& bound = m_selected.emplace_back(
            std::make_unique<CSelected>(Function(kTypeSelect, kind, 0, slot, subIndex)));
        ThePositionRuntime().SelectionList().Add(&bound->handler);
    }
    void LocalBusyPair(int a, int b) {
        const uint16_t keyA = CPositionState::MakeChannelKey(Card(a), 0, 0);
        const uint16_t keyB = CPositionState::MakeChannelKey(Card(b), 0, 0);
        // Entered in both directions, so that a lookup from either card finds the other: for 7 and
        // 10, the key of 7 leads to 10 and the key of 10 to 7.
        ThePositionRuntime().LocalBusyMap().Add(keyA, ChannelKeyItem(keyB));
        ThePositionRuntime().LocalBusyMap().Add(keyB, ChannelKeyItem(keyA));
    }

    // The handler points into data, so data is declared first and is destroyed after the handler.
    struct CSelected {
        explicit CSelected(std::unique_ptr<CData> function) : data(std::move(function)) {
            handler.m_pFunctionData = data.get();
            handler.RegisterHandler();
        }
        std::unique_ptr<CData> data;
        CKeyPressHndlr handler;
    };
    std::vector<std::unique_ptr<CSelected>> m_selected;

    ~ChannelChecksTest() override { SetSimulSelectMode(false); }
};

}  // namespace

TEST_F(ChannelChecksTest, SelectedChannelList) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool checkBusy;
        int expect;
        std::vector<int> filled;  // card indexes appended, in order
    };
    // In this table a selection without any usable channel gives 31 for one key and 32 for two,
    // while 42 means that some channels were collected and another failed. A receiver is passed
    // over and does not spoil an otherwise good result.
    const std::vector<Case> cases = {
        {"nothing selected", [] {}, true, 10, {}},
        {"a receiver only", [this] { Select(BIND_TRI, 8, 1); }, true, 31, {}},
        {"a channel whose cards all failed",
         [this] {
             Card(7)->SetCardState(CRtCardDef::kCardNotResponding);
             Select(BIND_TRC, 7);
         },
         true,
         31,
         {}},
        {"two receivers",
         [this] {
             Select(BIND_TRI, 8, 1);
             Select(BIND_TRI, 8, 2);
         },
         true,
         32,
         {}},
        {"one of two channels failed",
         [this] {
             Card(7)->SetCardState(CRtCardDef::kCardNotResponding);
             Select(BIND_TRC, 5);
             Select(BIND_TRC, 7);
         },
         true,
         42,
         {5}},
        {"a failed primary goes over to its ready backup",
         [this] {
             Card(5)->SetCardState(CRtCardDef::kCardNotResponding);
             // The key stays bound to card 5, yet card 6 is collected, since it is no longer on
             // standby.
             Trc(6)->SetStandby(0);
             Select(BIND_TRC, 5);
             Select(BIND_TRI, 8, 1);
             Select(BIND_TRC, 10);
         },
         true,
         0,
         {6, 10}},
        {"simultaneous select with a local busy pair",
         [this] {
             SetSimulSelectMode(true);
             // A busy pair changes the result to 20 but does not stop the scan: both cards are
             // still collected.
             LocalBusyPair(7, 10);
             Select(BIND_TRC, 7);
             Select(BIND_TRC, 10);
         },
         true,
         20,
         {7, 10}},
        {"the pair without busy checking",
         [this] {
             SetSimulSelectMode(true);
             LocalBusyPair(7, 10);
             Select(BIND_TRC, 7);
             Select(BIND_TRC, 10);
         },
         false,
         0,
         {7, 10}},
        {"a channel taken over stops the scan",
         [this] {
             // Card 5 is collected first, then card 7 ends the scan with 7, the same code
             // CheckChannelUsable gives for a channel taken over. Card 10 is not reached.
             Trc(7)->SetTakenOver(1);
             Select(BIND_TRC, 5);
             Select(BIND_TRC, 7);
             Select(BIND_TRC, 10);
         },
         true,
         7,
         {5}},
        {"a gap in the selection",
         [this] {
             Select(BIND_TRC, 5);
             // A null entry ends the scan with 200, so card 7 behind it is not collected.
             ThePositionRuntime().SelectionList().Add(nullptr);
             Select(BIND_TRC, 7);
         },
         true,
         200,
         {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handlers of the previous case are freed only here, after that case's guard has gone
        // out of scope, so they outlive the selection list entries pointing at them.
        m_selected.clear();
        CPositionRuntimeGuard fresh;
        ThePositionState().SetOwnAddress(kOwnAddress);
        SetSimulSelectMode(false);
        BuildRack();
        c.arrange();
        CCardArray cards(8);
        cards.Add(Card(5));  // what the array held before is dropped
        EXPECT_EQ(BuildSelectedChannelList(cards, c.checkBusy), c.expect);
        std::vector<CObject*> filled;
        // The last used index is included. An empty array must report an index below 0 to match a
        // case that expects no cards.
        for (int i = 0; i <= cards.GetLastUsedIndex(); ++i) {
            filled.push_back(cards.GetAt(i));
        }
        std::vector<CObject*> expected;
        for (int index : c.filled) {
            expected.push_back(Card(index));
        }
        EXPECT_EQ(filled, expected);
    }
}

TEST_F(ChannelChecksTest, AFullArrayEndsTheScan) {
    BuildRack();
    Select(BIND_TRC, 5);
    Select(BIND_TRC, 7);
    // Room for one card with two selected: the second is left out, and the result is still 0, not
    // an error.
    CCardArray cards(1);
    EXPECT_EQ(BuildSelectedChannelList(cards, true), 0);
    EXPECT_EQ(cards.GetLastUsedIndex(), 0);
    EXPECT_EQ(cards.GetAt(0), Card(5));
}

TEST_F(ChannelChecksTest, ChannelUsable) {
    BuildRack();
    CRtTrcInfo* fire = Trc(5);
    fire->m_freqList.clear();
    fire->AddDefaultFrequency();
    // Two frequencies make 2 the highest valid frequency number, so asking for 3 gives 8.
    fire->AddDefaultFrequency();
    EXPECT_EQ(CheckChannelUsable(fire), 0);
    EXPECT_EQ(CheckChannelUsable(fire, 2), 0);
    EXPECT_EQ(CheckChannelUsable(fire, 3), 8);
    EXPECT_EQ(CheckChannelUsable(nullptr), 6);
    EXPECT_EQ(CheckChannelUsable(Card(8)), 6);  // not a TRC
    EXPECT_EQ(CheckChannelUsable(Trc(6)), 6);   // the standby card

    // From here conditions are added without clearing the earlier ones, so each result shows which
    // check wins: a card not responding (6) comes before taken over (7), and a transmit state of 2
    // (210) also comes before taken over.
    fire->SetTakenOver(1);
    EXPECT_EQ(CheckChannelUsable(fire), 7);
    fire->SetCardState(CRtCardDef::kCardNotResponding);
    EXPECT_EQ(CheckChannelUsable(fire), 6);
    ThePositionState().SetState(PS_DEMO_MODE);
    EXPECT_EQ(CheckChannelUsable(fire), 7);  // Demo Mode ignores the card state
    fire->SetTransmitStateWord(2);
    EXPECT_EQ(CheckChannelUsable(fire), 210);
    // Priority transmit goes ahead whatever the channel's state.
    ThePositionState().SetPriorityTransmit(1);
    EXPECT_EQ(CheckChannelUsable(fire), 0);
    ThePositionState().SetPriorityTransmit(0);
}

TEST_F(ChannelChecksTest, SelectingAnotherChannelEndsThePhonePatch) {
    BuildRack();
    CFakePhonePatch patch(Card(5));
    // The patched channel's backup card is the same channel.
    SetChannelSelectState(1, Card(6), 0);
    EXPECT_TRUE(patch.m_on);
    EXPECT_EQ(Trc(5)->IsSelected(), 1);
    EXPECT_EQ(Trc(6)->IsSelected(), 1);
    // Deselecting another channel neither releases the patch nor reports a message; only selecting
    // one does.
    SetChannelSelectState(0, Card(7), 0);
    EXPECT_TRUE(patch.m_on);
    EXPECT_TRUE(m_messages.m_codes.empty());
    SetChannelSelectState(1, Card(7), 0);
    EXPECT_FALSE(patch.m_on);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{568}));

    patch.m_on = true;
    // Turning simultaneous select on also releases the patch, without a channel being selected,
    // and reports 568 a second time.
    SetSimulSelectMode(true);
    EXPECT_FALSE(patch.m_on);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{568, 568}));
}

TEST_F(ChannelChecksTest, AccessorsReadTheReceiverAndWriteBothCards) {
    BuildRack();
    CTempDir group;
    m_frame.m_groupFolder = group.Path();
    ThePositionState().m_nVolumeSavingEnabled = 1;

    SetChannelMuted(1, Card(8), 2);
    // The accessors count receivers from one and IsMuted counts from zero, so sub-index 2 is
    // receiver 1 here. GetRcvrData further down takes the same number as the accessors.
    EXPECT_EQ(dynamic_cast<CRtTriInfo*>(Card(8))->IsMuted(1), 1);
    EXPECT_EQ(IsChannelMuted(Card(8), 2), 1);
    EXPECT_EQ(IsChannelMuted(Card(8), 1), 0);
    EXPECT_TRUE(std::filesystem::exists(group.Path() / "VULOCAL.SET"));

    // Written through card 5 and read back from its backup card 6, which shows that both cards of
    // the pair receive the values.
    SetChannelVolumeLevel(0x42, Card(5), 0);
    SetChannelVolumeStep(3, Card(5), 0);
    EXPECT_EQ(GetChannelVolumeLevel(Card(6), 0), 0x42);
    EXPECT_EQ(Trc(6)->GetVolumeStep(), 3);

    // Other cards and none read as the defaults and take no writes.
    SetChannelMuted(1, Card(0x34), 0);
    EXPECT_EQ(IsChannelMuted(Card(0x34), 0), 0);
    EXPECT_EQ(IsChannelMuted(nullptr, 0), 0);
    EXPECT_EQ(GetChannelMaxVolume(Card(0x34), 0), 100);
    EXPECT_EQ(GetChannelMinVolume(nullptr, 0), 0);
    dynamic_cast<CRtTriInfo*>(Card(8))->GetRcvrData(3)->m_nVolumeMax = 80;
    EXPECT_EQ(GetChannelMaxVolume(Card(8), 3), 80);
}
