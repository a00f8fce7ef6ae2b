#include "runtime/keys/radio/CChannelCellHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/cards/CFreqInfo.h"
#include "model/functions/CChannelCell.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/TickTimedObjects.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "runtime/keys/radio/TransmitOwnership.h"
#include "tests/runtime_keys/CCellKeyView.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

constexpr uint16_t kTac1 = 0x12;
constexpr uint16_t kTac2 = 0x13;
constexpr uint16_t kRx = 0x21;

// A channel cell on a screen: its view, its runtime function and handler.
struct CCell {
    CCellKeyView* view = nullptr;
    std::unique_ptr<CRtFunction> key;
    CChannelCellHndlr* handler = nullptr;
};

class CChannelCellHndlrTest : public CKeyHandlerTest {
protected:
    CChannelCellHndlrTest() {
        ResetSelectionState();
        AddCard<CPicInfo>("Console", 3, 4);
        AddTrc("TAC1", 2, {"TAC1 F1", "TAC1 F2", "TAC1 F3"});
        AddTrc("TAC2", 3, {"TAC2 F1"});
        AddCard<CTriInfo>("RX", 2, 1);
        Build();
        Trc(kTac1)->SetFrequency(0);
        Card(kOwnAddress)->SetAudioSlots(4, 5, 0, 0);
    }
    ~CChannelCellHndlrTest() override { ResetSelectionState(); }

    void AddTrc(const std::string& name, uint16_t slot, const std::vector<std::string>& frequencies) {
        auto* trc = AddCard<CTrcInfo>(name, 1, slot);
        for (const std::string& frequency : frequencies) {
            trc->AddDefaultFrequency();
            trc->GetFreqInfo(static_cast<int>(trc->m_freqList.size()))->m_strName = frequency;
        }
    }
    CRtTrcInfo* Trc(uint16_t index) { return dynamic_cast<CRtTrcInfo*>(Card(index)); }

    // A cell bound to the receive channel (a TRC, or a TRI receiver with a
    // sub-index) with the Xmit channel kind (and named card's slot).
    static std::unique_ptr<CChannelCell> CellData(uint16_t kind, uint16_t cage, uint16_t slot,
                                                  uint16_t txKind, uint16_t txSlot = 0,
                                                  uint16_t subIndex = 0) {
        auto data = std::make_unique<CChannelCell>();
        data->m_wBindingKind = kind;
        data->m_card.m_wCage = cage;
        data->m_card.m_wSlot = slot;
        data->m_wSubIndex = subIndex;
        data->m_wTxBindingKind = txKind;
        data->m_txCard.m_wCage = 1;
        data->m_txCard.m_wSlot = txSlot;
        return data;
    }
    static CCell Make(std::unique_ptr<CChannelCell> data) {
        CCell cell;
        auto view = std::make_unique<CCellKeyView>(std::move(data));
        cell.view = view.get();
        cell.key = std::make_unique<CRtFunction>(std::move(view));
        cell.key->CreateHandler(0);
        cell.handler = dynamic_cast<CChannelCellHndlr*>(cell.key->GetHandler());
        return cell;
    }
    // A cell on TAC1 transmitting on TAC1.
    static CCell Tac1Cell(uint16_t displayFormat = 0) {
        auto data = CellData(BIND_TRC, 1, 2, BIND_ABOVE);
        data->m_wDisplayFormat = displayFormat;
        return Make(std::move(data));
    }

    // A press or release as the view hands it on: a refused event does not
    // reach OnKey. Presses come 300 ms apart.
    int Key(CCell& cell, int event) {
        m_clock.AdvanceTicks(300);
        return RunKeyPressFlow(*cell.key, event, nullptr);
    }
    // The card reports TAC1 busy (from `source`) or free.
    void ReportBusy(uint16_t source, bool busy) {
        Trc(kTac1)->TakeBusyStatus(
            CardPacketOf(0x21, busy ? 1 : 0, {0, 0x00, static_cast<uint8_t>(source), 0}));
        CTransmitBaseHndlr::UpdateChannelTransmitState(kTac1);
    }
    int RequestState() { return Trc(kTac1)->GetTransmitState().m_nState; }
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (const auto& packet : m_tx.m_packets) {
            sent.push_back(HexBytes(packet));
        }
        m_tx.m_packets.clear();
        return sent;
    }

    static std::vector<int> Codes(const CIndicatorList& list) {
        std::vector<int> codes;
        for (int i = 0; i < list.Count(); ++i) {
            codes.push_back(list.At(i));
        }
        return codes;
    }

    CCapturingTxThread m_tx;
    // Notifications reach the handlers as in the program.
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_registryGuard{&m_registry};
    // Presses are more than the repeat guard apart unless a test says so.
    CClockGuard m_clock{100000};
};

TEST_F(CChannelCellHndlrTest, TheFactoryBuildsTheCellAndItsTransmitChannelGivesTheMode) {
    struct Case {
        const char* what;
        uint16_t kind;
        uint16_t slot;
        uint16_t subIndex;
        uint16_t txKind;
        uint16_t txSlot;
        int mode;
        uint16_t transmitAddress;
        const char* name;  // shown without redraw in mode 1
    };
    const std::vector<Case> cases{
        {"above, own TRC", BIND_TRC, 2, 0, BIND_ABOVE, 0, 1, kTac1, "n:TAC1 F1"},
        {"named, own TRC", BIND_TRC, 2, 0, BIND_TRC, 2, 1, kTac1, "n:TAC1 F1"},
        {"named, other TRC", BIND_TRC, 2, 0, BIND_TRC, 3, 2, kTac2, ""},
        {"TRI receiver, named TRC", BIND_TRI, 1, 2, BIND_TRC, 3, 2, kTac2, ""},
        {"receive only", BIND_TRC, 2, 0, BIND_NONE, 0, 0, CKeyPressHndlr::kNoAddress, ""},
        {"TRI receiver, above", BIND_TRI, 1, 2, BIND_ABOVE, 0, 0, CKeyPressHndlr::kNoAddress, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t cage = c.kind == BIND_TRI ? 2 : 1;
        CCell cell = Make(CellData(c.kind, cage, c.slot, c.txKind, c.txSlot, c.subIndex));
        ASSERT_NE(cell.handler, nullptr);
        EXPECT_EQ(cell.handler->GetTransmitMode(), c.mode);
        EXPECT_EQ(cell.handler->GetTransmitAddress(), c.transmitAddress);
        EXPECT_EQ(cell.handler->GetTransmitCard() != nullptr,
                  c.transmitAddress != CKeyPressHndlr::kNoAddress);
        EXPECT_EQ(cell.view->m_log, std::string(c.name).empty() ? std::vector<std::string>{}
                                                                : std::vector<std::string>{c.name});
        // Only a cell on another TRC listens to that channel too.
        const std::vector<CKeyPressHndlr*> listed = Listed(ResourceRegistry(), kTac2);
        EXPECT_EQ(listed.size(), c.mode == 2 ? 1U : 0U);
    }
    EXPECT_TRUE(Listed(ResourceRegistry(), kTac2).empty()) << "a destroyed cell stays registered";
}

TEST_F(CChannelCellHndlrTest, ChannelEventsRaiseAndClearIndicators) {
    struct Step {
        int event;
        intptr_t subValue;
        intptr_t value;
        std::vector<int> activity;
        std::vector<int> state;
    };
    // Each step's lists after the event, starting from empty lists.
    const std::vector<Step> steps{
        {163, 4, 1, {170, 179}, {188}},       // own transmit: Xmit
        {163, 0, 1, {171, 179}, {188}},       // busy elsewhere: Busy only
        {163, 4, 1, {171, 179}, {188}},       // own report while Busy shows: unchanged
        {164, 0, 1, {171, 172, 179}, {188}},  // cross busy
        {165, 0, 1, {171, 172, 173, 179}, {188}},
        {164, 0, 2, {171, 172, 173, 179}, {188}},  // other values: nothing
        {163, 0, 0, {179}, {188}},                 // free clears the busy family
        {163, 4, 0, {179}, {188}},                 // free with a sub-value: nothing
        {159, 0, 1, {167, 179}, {188}},
        {160, 0, 0, {167, 169, 179}, {188}},
        {159, 0, 0, {179}, {188}},  // failure over: FAIL and Offline go
        {14, 168, 1, {168, 179}, {188}},
        {14, 168, 0, {179}, {188}},
        {37, 0, 1, {179}, {176, 188}},
        {47, kTac1, 1, {179}, {176, 177, 188}},
        {14, 180, 1, {179}, {176, 177, 180, 188}},
        {18, 0, 3 << 8 | 1, {179}, {176, 177, 180, 181, 188}},
        {40, 0, 1, {179}, {176, 177, 180, 181, 184, 188}},
        {46, 0, 0, {179}, {176, 177, 180, 181, 184, 185, 188}},  // repeater state 0: Rpt D
        {47, kTac1, 0, {179}, {176, 180, 181, 184, 185, 188}},
        {37, 0, 0, {179}, {180, 181, 184, 185, 188}},
        {18, 0, 0, {179}, {180, 184, 185, 188}},
        {14, 179, 0, {179}, {188}},  // reset
        {1, 0, 1, {170, 179}, {188}},
        {1, 0, 0x10000, {179}, {188}},  // only the low 16 bits count
    };
    CCell cell = Tac1Cell();
    Trc(kTac1)->SetRepeaterState(0);
    for (const Step& s : steps) {
        SCOPED_TRACE("event " + std::to_string(s.event) + " / " + std::to_string(s.value));
        cell.handler->OnStatus(s.event, s.subValue, s.value, nullptr);
        EXPECT_EQ(Codes(cell.handler->ActivityList()), s.activity);
        EXPECT_EQ(Codes(cell.handler->StateList()), s.state);
        EXPECT_EQ(cell.view->m_nActivity == 0 ? 179 : cell.view->m_nActivity, s.activity.front());
    }
    EXPECT_TRUE(m_tx.m_packets.empty()) << "a channel event sent a packet";
}

TEST_F(CChannelCellHndlrTest, IntercomTransmitShowsIcomAndTheTopActivityIsShown) {
    CCell cell = Tac1Cell();
    int source = 0;
    cell.handler->OnStatus(163, 4, 1, &source);
    EXPECT_EQ(cell.view->m_nActivity, 174);
    cell.handler->OnStatus(159, 0, 1, nullptr);
    EXPECT_EQ(cell.view->m_nActivity, 167);
    cell.handler->OnStatus(163, 0, 0, nullptr);  // free: Icom goes unseen under FAIL
    EXPECT_EQ(Codes(cell.handler->ActivityList()), (std::vector<int>{167, 179}));
    // An alert tone's Xmit above Busy goes with the next busy report.
    cell.handler->OnStatus(163, 0, 1, nullptr);
    cell.handler->OnStatus(159, 0, 0, nullptr);
    cell.handler->OnStatus(1, 0, 1, nullptr);
    EXPECT_EQ(cell.view->m_nActivity, 170);
    cell.handler->OnStatus(163, 0, 1, nullptr);
    EXPECT_EQ(cell.view->m_nActivity, 171);
}

TEST_F(CChannelCellHndlrTest, StateLinesByDisplayFormat) {
    struct Case {
        uint16_t format;
        std::vector<int> raised;
        int line1;
        int line2;  // 0: not written
    };
    const std::vector<Case> cases{
        {0, {}, 179, 0},           {0, {181}, 0, 181},    // one line: the patch shows where every state shows
        {1, {177, 181}, 177, 0},   {2, {181}, 179, 181},  // only Ptch: first line blank, second the patch
        {3, {177, 181}, 177, 181}, {2, {177}, 177, 188}, {3, {}, 179, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        CCell cell = Tac1Cell(c.format);
        for (int code : c.raised) {
            cell.handler->AddState(code, 0);
        }
        cell.view->m_nState1 = cell.view->m_nState2 = 0;
        cell.handler->ShowStates();
        EXPECT_EQ(cell.view->m_nState1, c.line1);
        EXPECT_EQ(cell.view->m_nState2, c.line2);
    }
}

TEST_F(CChannelCellHndlrTest, AddingAListedCodeReturnsZeroAndRemovingAnAbsentOneOnlyRedraws) {
    CCell cell = Tac1Cell();
    EXPECT_EQ(cell.handler->AddActivity(171, 1), 1);
    cell.view->m_log.clear();
    EXPECT_EQ(cell.handler->AddActivity(171, 1), 0);
    EXPECT_TRUE(cell.view->m_log.empty());
    cell.handler->RemoveActivity(172, 1);
    cell.handler->RemoveState(177, 1);
    EXPECT_EQ(cell.view->m_log, (std::vector<std::string>{"A171", "S179"}));
    EXPECT_EQ(Codes(cell.handler->ActivityList()), (std::vector<int>{171, 179}));
}

TEST_F(CChannelCellHndlrTest, CallBlinksOnlyWhileItIsTheTopActivity) {
    CCell cell = Tac1Cell();
    Trc(kTac1)->SetCallLight(1);
    cell.handler->OnStatus(14, 175, 1, nullptr);
    EXPECT_TRUE(cell.handler->IsCallFlashing());
    EXPECT_EQ(cell.view->m_nActivity, 175);
    for (int i = 0; i < 4; ++i) {
        TickTimedObjects();
    }
    EXPECT_EQ(cell.view->m_nInverted, 2);  // every 0.2 s

    // A failure above it stops the blinking look, though the timer runs.
    cell.handler->AddActivity(167, 1);
    for (int i = 0; i < 4; ++i) {
        TickTimedObjects();
    }
    EXPECT_EQ(cell.view->m_nInverted, 2);
    cell.handler->RemoveActivity(167, 1);
    TickTimedObjects();
    TickTimedObjects();
    EXPECT_EQ(cell.view->m_nInverted, 3);

    // The call goes only when the light is off; a report from a source is not the call light.
    cell.handler->OnStatus(14, 175, 0, nullptr);
    EXPECT_TRUE(cell.handler->IsCallFlashing());
    Trc(kTac1)->SetCallLight(0);
    int other = 0;
    cell.handler->OnStatus(14, 175, 0, &other);
    EXPECT_TRUE(cell.handler->IsCallFlashing());
    cell.handler->OnStatus(14, 175, 0, nullptr);
    EXPECT_FALSE(cell.handler->IsCallFlashing());
    EXPECT_EQ(cell.view->m_nActivity, 179);
    TickTimedObjects();
    TickTimedObjects();
    EXPECT_EQ(cell.view->m_nInverted, 3);
}

TEST_F(CChannelCellHndlrTest, APatchedCellFlashesAfterAMinuteWithoutTransmitOrCall) {
    CCell cell = Tac1Cell();
    cell.handler->OnStatus(18, 0, 5 << 8 | 1, nullptr);
    EXPECT_EQ(cell.view->m_log, (std::vector<std::string>{"n:TAC1 F1", "P5", "S181"}));
    EXPECT_TRUE(cell.handler->IsPatchReminderRunning());
    for (int i = 0; i < 599; ++i) {
        TickTimedObjects();
    }
    EXPECT_EQ(cell.view->m_nFlashing, 0);
    TickTimedObjects();
    EXPECT_EQ(cell.view->m_nFlashing, 1);

    // This position's transmit stops the flashing; the free report restarts the wait.
    cell.handler->OnStatus(163, 4, 1, nullptr);
    EXPECT_EQ(cell.view->m_nFlashing, 0);
    EXPECT_FALSE(cell.handler->IsPatchReminderRunning());
    cell.handler->OnStatus(163, 0, 0, nullptr);
    EXPECT_TRUE(cell.handler->IsPatchReminderRunning());

    // An incoming call stops it too; the unpatch ends it.
    Trc(kTac1)->SetCallLight(1);
    cell.handler->OnStatus(14, 175, 1, nullptr);
    EXPECT_FALSE(cell.handler->IsPatchReminderRunning());
    Trc(kTac1)->SetCallLight(0);
    cell.handler->OnStatus(14, 175, 0, nullptr);
    EXPECT_TRUE(cell.handler->IsPatchReminderRunning());
    cell.handler->OnStatus(18, 0, 0, nullptr);
    EXPECT_FALSE(cell.handler->IsPatchReminderRunning());
    for (int i = 0; i < 700; ++i) {
        TickTimedObjects();
    }
    EXPECT_EQ(cell.view->m_nFlashing, 0);
}

TEST_F(CChannelCellHndlrTest, ATelephoneConferenceGroupIsNotAPatch) {
    CCell cell = Tac1Cell();
    Trc(kTac1)->SetPatchGroup(66);
    cell.handler->OnStatus(162, 0, 66 << 8 | 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->StateList()), std::vector<int>{188});
    cell.handler->OnStatus(14, 182, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->StateList()), (std::vector<int>{182, 188}));
    Trc(kTac1)->SetPatchGroup(0);
    cell.handler->OnStatus(14, 182, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->StateList()), std::vector<int>{188});
}

TEST_F(CChannelCellHndlrTest, ACellOnAnotherTrcShowsItsBusyButNotItsSelects) {
    CCell cell = Make(CellData(BIND_TRC, 1, 2, BIND_TRC, 3));
    NotifyResourceHandlers(kTac2, 163, 4, 1, nullptr);
    EXPECT_EQ(cell.view->m_nActivity, 170);
    NotifyResourceHandlers(kTac2, 47, kTac2, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->StateList()), std::vector<int>{188});
    NotifyResourceHandlers(kTac1, 47, kTac1, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->StateList()), (std::vector<int>{177, 188}));
    // A refresh keeps it listening to the other channel as such.
    cell.handler->UpdateCardFlag();
    EXPECT_EQ(cell.handler->GetTransmitMode(), 2);
    NotifyResourceHandlers(kTac2, 47, kTac2, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->StateList()), std::vector<int>{188});
}

TEST_F(CChannelCellHndlrTest, FrequencyReportsRenameACellOnItsOwnChannel) {
    CCell cell = Tac1Cell();
    cell.view->m_log.clear();
    cell.handler->OnStatus(161, 0, 3 << 24 | 1, Trc(kTac1));
    cell.handler->OnStatus(16, 2, 2 << 16, Trc(kTac1));  // a frequency key's report: not for the cell
    cell.handler->OnStatus(16, 2, 2 << 16 | 2 << 24 | 1, Trc(kTac1));
    EXPECT_EQ(cell.view->m_log, (std::vector<std::string>{"N:TAC1 F3", "N:TAC1 F2"}));

    CCell other = Make(CellData(BIND_TRC, 1, 2, BIND_TRC, 3));
    other.view->m_log.clear();
    other.handler->OnStatus(161, 0, 3 << 24 | 1, Trc(kTac2));
    EXPECT_TRUE(other.view->m_log.empty());
}

TEST_F(CChannelCellHndlrTest, RefreshShowsTheChannelAsItIs) {
    CRtTrcInfo* trc = Trc(kTac1);
    trc->SetFrequency(1);
    trc->SetSelected(1);
    trc->SetMuted(1);
    trc->SetPatchGroup(4);
    trc->SetEipTone(1, kOwnAddress);
    trc->SetSelfRepeatState(1);
    trc->SetRepeaterState(0);
    trc->SetTakenOver(1);
    trc->SetCardState(3);
    CCell cell = Tac1Cell();
    cell.handler->OnStatus(163, 0, 1, nullptr);  // stale: the refresh clears it
    cell.view->m_log.clear();
    cell.handler->UpdateCardFlag();
    EXPECT_EQ(cell.handler->GetTransmitMode(), 1);
    EXPECT_EQ(cell.view->m_strName, "TAC1 F2");
    EXPECT_EQ(Codes(cell.handler->ActivityList()), (std::vector<int>{168, 169, 179}));
    EXPECT_EQ(Codes(cell.handler->StateList()), (std::vector<int>{177, 178, 180, 181, 185, 186, 188}));
    EXPECT_EQ(cell.view->m_nActivity, 168);
    EXPECT_NE(std::find(cell.view->m_log.begin(), cell.view->m_log.end(), "P4"), cell.view->m_log.end());
}

TEST_F(CChannelCellHndlrTest, ATriReceiverCellShowsItsLineNameAndReceiverState) {
    auto* tri = dynamic_cast<CRtTriInfo*>(Card(kRx));
    ASSERT_NE(tri, nullptr);
    SetChannelSelectState(1, tri, 2);
    CCell cell = Make(CellData(BIND_TRI, 2, 1, BIND_TRC, 3, 2));
    cell.handler->UpdateCardFlag();
    EXPECT_EQ(cell.view->m_strName, tri->GetLineName(2));
    EXPECT_EQ(Codes(cell.handler->StateList()), (std::vector<int>{177, 188}));
    // Its named TRC stays its transmit channel for the selection.
    EXPECT_EQ(cell.handler->GetTransmitCard(), Card(kTac2));
    EXPECT_EQ(SelectionTransmitCard(*cell.handler), Card(kTac2));
}

TEST_F(CChannelCellHndlrTest, AReceiveOnlyCellTogglesMuteAndNeverKeys) {
    struct Case {
        const char* what;
        std::unique_ptr<CChannelCell> data;
        uint16_t channel;
        int n;
    };
    Case cases[] = {
        {"Xmit None", CellData(BIND_TRC, 1, 2, BIND_NONE), kTac1, 0},
        {"TRI receiver, Xmit above", CellData(BIND_TRI, 2, 1, BIND_ABOVE, 0, 2), kRx, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tx.m_packets.clear();
        m_messages.m_codes.clear();
        CCell cell = Make(std::move(c.data));
        int mutedPresses = 0;
        for (int event : {1, 0, 1, 0}) {
            ASSERT_EQ(Key(cell, event), 1);
            if (event == 1) {
                // Muted by the first press (shown), unmuted by the second.
                const std::vector<int> expected = IsChannelMuted(Card(c.channel), c.n) != 0
                                                      ? std::vector<int>{178, 188}
                                                      : std::vector<int>{188};
                EXPECT_EQ(Codes(cell.handler->StateList()), expected);
                mutedPresses += expected.size() == 2 ? 1 : 0;
            }
        }
        EXPECT_EQ(mutedPresses, 1);
        const std::vector<std::string> sent = Sent();
        ASSERT_EQ(sent.size(), 2U);
        for (const std::string& packet : sent) {
            EXPECT_EQ(packet.substr(12, 2), "51");  // the mute level only
        }
        EXPECT_EQ(IsChannelMuted(Card(c.channel), c.n), 0);
        EXPECT_EQ(m_messages.m_codes, (std::vector<int>{0, 0}));

        // A selected channel is never muted.
        SetChannelSelectState(1, Card(c.channel), c.n);
        ASSERT_EQ(Key(cell, 1), 1);
        EXPECT_EQ(m_messages.m_codes.back(), 350);
        EXPECT_EQ(IsChannelMuted(Card(c.channel), c.n), 0);
        EXPECT_TRUE(Sent().empty());
        Key(cell, 0);
        SetChannelSelectState(0, Card(c.channel), c.n);
    }
}

TEST_F(CChannelCellHndlrTest, AnUnassignedSlotIsRefusedSilentlyAndIgnoresEventsUntilAssigned) {
    auto data = CellData(BIND_ASSIGNABLE, 0, 0, BIND_NONE);
    data->m_wAssignableChannel = 1;
    CCell cell = Make(std::move(data));
    EXPECT_EQ(Key(cell, 1), 0);
    EXPECT_TRUE(m_messages.m_codes.empty());
    cell.handler->OnStatus(163, 0, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->ActivityList()), std::vector<int>{179});

    // TAC1 assigned: the refresh finds it, and a press keys the assigned TRC.
    Assign(1, kTac1);
    cell.handler->UpdateCardFlag();
    EXPECT_EQ(cell.view->m_strName, "TAC1 F1");
    EXPECT_EQ(cell.view->GetChannelAssigned(), 1);
    NotifyResourceHandlers(kTac1, 163, 0, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->ActivityList()), (std::vector<int>{171, 179}));
    NotifyResourceHandlers(kTac1, 163, 0, 0, nullptr);
    ASSERT_EQ(Key(cell, 1), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 01 08 07 00 00 00 00 00 00 05"});
    Key(cell, 0);
}

TEST_F(CChannelCellHndlrTest, AnAssignableXmitChannelIsResolvedFromItsOwnNumber) {
    auto data = CellData(BIND_TRC, 1, 3, BIND_ASSIGNABLE);
    data->m_wTxAssignableChannel = 2;
    CCell none = Make(std::move(data));
    EXPECT_EQ(none.handler->GetTransmitMode(), 1);  // nothing assigned
    EXPECT_EQ(none.handler->GetTransmitCard(), nullptr);
    EXPECT_EQ(none.view->m_strName, "");

    Assign(2, kTac1);
    auto assigned = CellData(BIND_TRC, 1, 3, BIND_ASSIGNABLE);
    assigned->m_wTxAssignableChannel = 2;
    CCell cell = Make(std::move(assigned));
    EXPECT_EQ(cell.handler->GetTransmitMode(), 2);
    EXPECT_EQ(cell.handler->GetTransmitCard(), Card(kTac1));
    // A press keys the channel assigned under the Xmit number.
    ASSERT_EQ(Key(cell, 1), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 01 08 07 00 00 00 00 00 00 05"});
    Key(cell, 0);
}

// A new assignment under the Xmit number (a remote position's, or this
// one's) moves the cell's transmit channel: it then listens to the new
// channel, no longer to the old one, and keys the new one.
TEST_F(CChannelCellHndlrTest, AReassignedXmitChannelMovesTheCellsTransmitChannel) {
    Assign(2, kTac1);
    auto data = CellData(BIND_TRC, 1, 3, BIND_ASSIGNABLE);
    data->m_wTxAssignableChannel = 2;
    CCell cell = Make(std::move(data));
    ASSERT_EQ(cell.handler->GetTransmitCard(), Card(kTac1));
    const int assigned = cell.view->GetChannelAssigned();

    Assign(2, kTac2);
    RefreshAssignableChannel(2);
    EXPECT_EQ(cell.handler->GetTransmitCard(), Card(kTac2));
    EXPECT_EQ(cell.handler->GetTransmitMode(), 1);
    EXPECT_EQ(cell.view->m_strName, "TAC2 F1");
    // The view's assigned look belongs to the receive channel's binding.
    EXPECT_EQ(cell.view->GetChannelAssigned(), assigned);
    NotifyResourceHandlers(kTac1, 163, 4, 1, nullptr);
    EXPECT_EQ(Codes(cell.handler->ActivityList()), std::vector<int>{179});
    ASSERT_EQ(Key(cell, 1), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 13 00 34 01 08 07 00 00 00 00 00 00 05"});
    Key(cell, 0);
    Sent();

    // Back to TAC1: the cell follows TAC1's transmit again.
    Assign(2, kTac1);
    RefreshAssignableChannel(2);
    EXPECT_EQ(cell.handler->GetTransmitCard(), Card(kTac1));
    EXPECT_EQ(cell.handler->GetTransmitMode(), 2);
    NotifyResourceHandlers(kTac1, 163, 4, 1, nullptr);
    EXPECT_EQ(cell.view->m_nActivity, 170);
}

TEST_F(CChannelCellHndlrTest, RightButtonSelectsMovingASingleSelection) {
    CCell tac1 = Tac1Cell();
    CCell tac2 = Make(CellData(BIND_TRC, 1, 3, BIND_ABOVE));
    tac2.handler->OnRightButton(1);
    Sent();
    tac1.handler->OnRightButton(1);
    tac1.handler->OnRightButton(0);  // a release does nothing
    const std::vector<std::string> sent = Sent();
    // TAC2's level back and its select off, then TAC1's select and level.
    ASSERT_EQ(sent.size(), 4U);
    EXPECT_EQ(sent[0].substr(12, 2), "51");
    EXPECT_EQ(sent[1], "00 34 00 34 48 00 03 00 13 00");
    EXPECT_EQ(sent[2], "00 34 00 34 48 00 03 00 12 02");
    EXPECT_EQ(sent[3], "00 34 00 34 51 00 04 00 12 0F 01");
    EXPECT_EQ(SelectionCount(), 1);
    EXPECT_EQ(SelectionEntry(0), tac1.handler);
    EXPECT_EQ(Codes(tac1.handler->StateList()), (std::vector<int>{177, 188}));
    EXPECT_EQ(Codes(tac2.handler->StateList()), std::vector<int>{188});
    // In single select a second right click on the selected cell keeps it.
    tac1.handler->OnRightButton(1);
    EXPECT_EQ(SelectionCount(), 1);
}

TEST_F(CChannelCellHndlrTest, SimultaneousSelectRefusesTheNinthChannel) {
    SetSimulSelectMode(true);
    CCell tac1 = Tac1Cell();
    std::vector<std::unique_ptr<CKeyPressHndlr>> others;  // any eight entries
    for (int i = 0; i < kMaxSimulSelections; ++i) {
        others.push_back(std::make_unique<CKeyPressHndlr>());
        SelectionList().Add(others.back().get());
    }
    tac1.handler->OnRightButton(1);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{23});
    EXPECT_EQ(GetChannelSelectState(Card(kTac1), 0), 0);
    others.clear();
    tac1.handler->OnRightButton(1);
    EXPECT_EQ(GetChannelSelectState(Card(kTac1), 0), 1);
    tac1.handler->OnRightButton(1);  // selected: a second click unselects
    EXPECT_EQ(GetChannelSelectState(Card(kTac1), 0), 0);
    EXPECT_EQ(SelectionCount(), 0);
}

TEST_F(CChannelCellHndlrTest, ADestroyedCellLeavesSelectionTimersAndRegistries) {
    CCell cell = Make(CellData(BIND_TRC, 1, 2, BIND_TRC, 3));
    cell.handler->OnRightButton(1);
    SetLastSingleSelection(cell.handler);
    Trc(kTac1)->SetCallLight(1);
    cell.handler->OnStatus(14, 175, 0 + 1, nullptr);
    cell.handler->OnStatus(40, 0, 1, nullptr);
    Trc(kTac1)->SetCallLight(0);
    cell.handler->OnStatus(14, 175, 0, nullptr);
    ASSERT_TRUE(cell.handler->IsPatchReminderRunning());
    Trc(kTac1)->SetCallLight(1);
    cell.handler->StartCallFlash();
    ASSERT_GE(ThePositionRuntime().TimedHandlerArray().GetLastUsedIndex(), 0);
    cell.key.reset();
    EXPECT_EQ(LastSingleSelection(), nullptr);
    EXPECT_EQ(SelectionCount(), 0);
    EXPECT_EQ(ThePositionRuntime().TimedHandlerArray().GetLastUsedIndex(), -1);
    EXPECT_TRUE(Listed(ResourceRegistry(), kTac1).empty());
    EXPECT_TRUE(Listed(ResourceRegistry(), kTac2).empty());
    TickTimedObjects();  // nothing left to call
}

TEST_F(CChannelCellHndlrTest, PressKeysAndReleaseUnkeysItsTransmitChannel) {
    CCell cell = Tac1Cell();
    ASSERT_EQ(Key(cell, 1), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 01 08 07 00 00 00 00 00 00 05"});
    EXPECT_EQ(RequestState(), 2);
    ReportBusy(kOwnAddress, true);
    EXPECT_EQ(RequestState(), 4);
    EXPECT_EQ(cell.view->m_nActivity, 170);
    ASSERT_EQ(Key(cell, 0), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 00 00 03 00 00 05"});
    EXPECT_EQ(RequestState(), 1);
    ReportBusy(kOwnAddress, false);
    EXPECT_EQ(RequestState(), 0);
    EXPECT_EQ(cell.view->m_nActivity, 179);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CChannelCellHndlrTest, TheCellsXmitFrequencyAndBurstGoIntoItsKeyPacket) {
    auto data = CellData(BIND_TRC, 1, 2, BIND_ABOVE);
    data->m_wTxFrequency = 3;
    data->m_wBurstType = 1;
    data->m_fBurstFrequency = 1000.0F;
    CCell cell = Make(std::move(data));
    Key(cell, 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 01 08 07 00 12 1F FF 00 00 05"});
    // The keyless Transmit handler the cell lends its settings to gets them back.
    EXPECT_EQ(TransmitHelper().m_pFunctionData, nullptr);
}

TEST_F(CChannelCellHndlrTest, AKeyRefusedByAnotherPositionsBusyKeysAgainOnFreeOnlyWhileHeld) {
    CCell cell = Tac1Cell();
    Key(cell, 1);
    Sent();
    ReportBusy(0x35, true);  // another position got there first
    EXPECT_EQ(RequestState(), 0);
    EXPECT_EQ(cell.view->m_nActivity, 171);
    ReportBusy(0x35, false);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 01 08 07 00 00 00 00 00 00 05"});
    EXPECT_EQ(RequestState(), 2);

    ReportBusy(0x35, true);
    Key(cell, 0);  // released while refused: nothing to unkey
    EXPECT_TRUE(Sent().empty());
    ReportBusy(0x35, false);
    EXPECT_TRUE(Sent().empty()) << "a released cell keyed again";
}

TEST_F(CChannelCellHndlrTest, AReleaseIsNeverLeftKeyed) {
    // A Transmit key that took the position's transmit meanwhile refuses
    // presses, not the release of the channel the cell keyed.
    CCell cell = Tac1Cell();
    Key(cell, 1);
    ReportBusy(kOwnAddress, true);
    Sent();
    CTransmitHndlr transmit;
    SetTransmitOwner(&transmit);
    EXPECT_EQ(Key(cell, 0), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 00 00 03 00 00 05"});
    EXPECT_EQ(RequestState(), 1);
    SetTransmitOwner(nullptr);
    ReportBusy(kOwnAddress, false);

    // A release refused while the card is failed still lets the key go: a
    // key refused by another position's busy is not keyed again later.
    m_clock.AdvanceTicks(2000);
    ASSERT_EQ(Key(cell, 1), 1);
    ReportBusy(0x35, true);
    Sent();
    Trc(kTac1)->SetCardState(1);
    EXPECT_EQ(Key(cell, 0), 0);
    Trc(kTac1)->SetCardState(0);
    ReportBusy(0x35, false);
    EXPECT_TRUE(Sent().empty()) << "a released cell keyed again";
    EXPECT_EQ(Trc(kTac1)->GetTransmitState().m_pHandler, nullptr);
}

// A card that fails while its channel is keyed refuses the release: the
// key still shows released, and once the card is ready again its channel
// is free and keys anew.
TEST_F(CChannelCellHndlrTest, AKeyHeldWhileItsCardFailsShowsReleased) {
    CCell cell = Tac1Cell();
    ASSERT_EQ(Key(cell, 1), 1);
    cell.view->SetState(1, nullptr, 1);  // the pressed look the view took
    ReportBusy(kOwnAddress, true);
    ASSERT_EQ(RequestState(), 4);
    Sent();
    Trc(kTac1)->SetCardState(1);
    EXPECT_EQ(Key(cell, 0), 0);
    EXPECT_EQ(cell.view->GetState(), 0);
    ReportBusy(0, false);
    EXPECT_EQ(cell.view->GetState(), 0);
    EXPECT_TRUE(Sent().empty());

    Trc(kTac1)->SetCardState(0);
    Trc(kTac1)->ClearTransmitState();
    EXPECT_EQ(RequestState(), 0);
    ASSERT_EQ(Key(cell, 1), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 01 08 07 00 00 00 00 00 00 05"});
    Key(cell, 0);
}

TEST_F(CChannelCellHndlrTest, PressRefusals) {
    CCell cell = Tac1Cell();
    // Another Transmit key holds the position's transmit.
    CTransmitHndlr transmit;
    SetTransmitOwner(&transmit);
    EXPECT_EQ(Key(cell, 1), 0);
    EXPECT_EQ(m_messages.m_codes.back(), 210);
    SetTransmitOwner(nullptr);
    // A press within 250 ms of the last accepted one is dropped silently.
    ASSERT_EQ(Key(cell, 1), 1);
    m_messages.m_codes.clear();
    int event = 1;
    m_clock.AdvanceTicks(100);
    EXPECT_EQ(cell.handler->CanPress(event), 0);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{});
    Key(cell, 0);
    Sent();
    // A key within a second of an unkey the card has not confirmed.
    EXPECT_EQ(Key(cell, 1), 0);
    EXPECT_EQ(m_messages.m_codes.back(), 210);
    EXPECT_TRUE(Sent().empty());
    // A failed TRC.
    ReportBusy(kOwnAddress, false);
    Trc(kTac1)->SetCardState(1);
    EXPECT_EQ(Key(cell, 1), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CChannelCellHndlrTest, ADestroyedCellUnkeysTheChannelItHolds) {
    CCell cell = Tac1Cell();
    Key(cell, 1);
    ReportBusy(kOwnAddress, true);
    Sent();
    cell.key.reset();
    EXPECT_EQ(Sent(), std::vector<std::string>{"00 12 00 34 00 00 03 00 00 05"});
    EXPECT_EQ(Trc(kTac1)->GetTransmitState().m_pHandler, nullptr);
}

}  // namespace
