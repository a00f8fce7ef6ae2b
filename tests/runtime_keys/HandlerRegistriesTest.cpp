#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CTestKeyView.h"

namespace {

constexpr uint16_t kTypeChannelMute = 17;
constexpr uint16_t kRegistryTypeSelect = 47;
constexpr uint16_t kTypeMacro = 90;

// The function data outlives the handler part (a base built first, gone last).
struct CFunctionDataHolder {
    explicit CFunctionDataHolder(std::unique_ptr<CData> function) : m_data(std::move(function)) {}
    std::unique_ptr<CData> m_data;
};

// Keeps what it heard as "S<event>:<value>,<state>" and "N<type>:<first>,<second>";
// an optional action runs on each call.
class CListeningHndlr : private CFunctionDataHolder, public CKeyPressHndlr {
public:
    explicit CListeningHndlr(std::unique_ptr<CData> function) : CFunctionDataHolder(std::move(function)) {
        m_pFunctionData = m_data.get();
        RegisterHandler();
    }
    int OnStatus(int event, intptr_t value, intptr_t state, const void*) override {
        m_heard.push_back("S" + std::to_string(event) + ":" + std::to_string(value) + "," +
                          std::to_string(state));
        if (m_action) {
            m_action();
        }
        return 0;
    }
    int OnNotify(int type, intptr_t first, intptr_t second, const void*) override {
        m_heard.push_back("N" + std::to_string(type) + ":" + std::to_string(first) + "," +
                          std::to_string(second));
        if (m_action) {
            m_action();
        }
        return static_cast<int>(first);
    }
    std::vector<std::string> m_heard;
    std::function<void()> m_action;
};

class HandlerRegistriesTest : public CKeyHandlerTest {
protected:
    // Receivers Rx (0,8) and its backup Rx B (0,9), Fire (0,5), the own PIC.
    void BuildRack() {
        AddCard<CTriInfo>("Rx", 0, 8)->SetBackupName("Rx B");
        AddCard<CTriInfo>("Rx B", 0, 9)->SetBackupName("Rx");
        AddCard<CTrcInfo>("Fire", 0, 5);
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
    }

    // The registries behind the core's notification calls, as the program has them.
    CRegistryKeyHost m_registries;
    CKeyHandlerHostGuard m_registriesGuard{&m_registries};
};

}  // namespace

TEST_F(HandlerRegistriesTest, ResourceEventsReachTheReceiverAndItsBackupCircuit) {
    BuildRack();
    CListeningHndlr mute(Function(kTypeChannelMute, BIND_TRI, 0, 8, 2));
    CListeningHndlr other(Function(kTypeChannelMute, BIND_TRI, 0, 8, 3));
    EXPECT_EQ(mute.GetRegisteredKey(), 0x208);
    // The backup's receiver 2, its own receiver 2 (high bits do not count),
    // then another receiver: only the first two reach the receiver 2 key.
    NotifyByResource(0x209, 17, 5, 1, nullptr);
    NotifyByResource(0x10208, 21, 60, 0, nullptr);
    NotifyByResource(0x308, 47, 1, 0, nullptr);
    EXPECT_EQ(mute.m_heard, (std::vector<std::string>{"S17:5,1", "S21:60,0"}));
    EXPECT_EQ(other.m_heard, (std::vector<std::string>{"S47:1,0"}));
}

TEST_F(HandlerRegistriesTest, KindAboveTheCardHearsNothing) {
    BuildRack();
    CListeningHndlr above(Function(kTypeChannelMute, 0x0800, 0, 5));
    NotifyHandlers(kTypeChannelMute, 1, 0, nullptr);
    NotifyByResource(0x005, 17, 1, 0, nullptr);
    EXPECT_TRUE(above.m_heard.empty());
    // Nobody listed: nothing happens, the answer is 0.
    EXPECT_EQ(NotifyHandlers(kRegistryTypeSelect, 7, 0, nullptr), 0);
}

TEST_F(HandlerRegistriesTest, HandlersHearInListOrderAndMayLeaveWhileTold) {
    CListeningHndlr first(Function(kRegistryTypeSelect, BIND_NOT_BOUND));
    auto second = std::make_unique<CListeningHndlr>(Function(kRegistryTypeSelect, BIND_ALL_CHANNELS));
    CListeningHndlr third(Function(kRegistryTypeSelect, BIND_SELECTED_CHANNEL));
    CListeningHndlr* leaving = second.get();
    leaving->m_action = [leaving] { leaving->UnregisterType(); };
    EXPECT_EQ(NotifyHandlers(kRegistryTypeSelect, 4, 9, nullptr), 4);
    EXPECT_EQ(first.m_heard, (std::vector<std::string>{"N47:4,9"}));
    EXPECT_EQ(leaving->m_heard, (std::vector<std::string>{"N47:4,9"}));
    EXPECT_EQ(third.m_heard, (std::vector<std::string>{"N47:4,9"}));
    EXPECT_EQ(Listed(FunctionTypeRegistry(), kRegistryTypeSelect),
              (std::vector<CKeyPressHndlr*>{&first, &third}));
    NotifyHandlers(kRegistryTypeSelect, 1, 0, nullptr);
    EXPECT_EQ(leaving->m_heard.size(), 1U);
    EXPECT_EQ(third.m_heard.size(), 2U);
}

TEST_F(HandlerRegistriesTest, AHandlerDestroyedByAnEarlierOneWhileTheyAreToldHearsNothing) {
    BuildRack();
    // The first handler's answer destroys the next one in the list (as a
    // screen closing would); the walk goes on with the third. By function
    // type, then by circuit address.
    for (const uint16_t kind : {BIND_SELECTED_CHANNEL, BIND_TRC}) {
        SCOPED_TRACE(kind);
        CListeningHndlr first(Function(kRegistryTypeSelect, kind, 0, 5));
        auto second = std::make_unique<CListeningHndlr>(Function(kRegistryTypeSelect, kind, 0, 5));
        CListeningHndlr third(Function(kRegistryTypeSelect, kind, 0, 5));
        first.m_action = [&second] { second.reset(); };
        if (kind == BIND_TRC) {
            NotifyByResource(0x005, 17, 1, 0, nullptr);
            EXPECT_EQ(third.m_heard, (std::vector<std::string>{"S17:1,0"}));
        } else {
            EXPECT_EQ(NotifyHandlers(kRegistryTypeSelect, 6, 0, nullptr), 6);
            EXPECT_EQ(third.m_heard, (std::vector<std::string>{"N47:6,0"}));
        }
        EXPECT_EQ(second, nullptr);
    }
}

TEST_F(HandlerRegistriesTest, CaptionEntriesNeverOutliveTheirHandler) {
    CCaptionRegistry& macros = NamedMacroRegistry();
    auto earlier = std::make_unique<CListeningHndlr>(Function(kTypeMacro, BIND_NOT_BOUND));
    CListeningHndlr later(Function(kTypeMacro, BIND_NOT_BOUND));
    macros.Set("Fire Page", earlier.get());
    macros.Set("", &later);  // an empty caption is not entered
    EXPECT_EQ(macros.Find("Fire Page"), earlier.get());
    macros.Set("Fire Page", &later);
    EXPECT_EQ(macros.Find("Fire Page"), &later);
    // The replaced handler going takes nothing with it.
    earlier.reset();
    EXPECT_EQ(macros.Find("Fire Page"), &later);
    {
        CListeningHndlr single(Function(kTypeMacro, BIND_NOT_BOUND));
        SingleButtonRegistry().Set("Tone A", &single);
        macros.Set("Other", &single);
        EXPECT_EQ(macros.Find("Fire Page"), &later);
    }
    EXPECT_EQ(SingleButtonRegistry().Find("Tone A"), nullptr);
    EXPECT_EQ(macros.Find("Other"), nullptr);
    macros.RemoveAll();
}

TEST_F(HandlerRegistriesTest, AssignmentRefreshFollowsTheAssignedChannel) {
    BuildRack();
    auto view = std::make_unique<CTestKeyView>(Function(kTypeChannelMute, BIND_ASSIGNABLE));
    view->GetFunctionData()->m_wAssignableChannel = 3;
    CTestKeyView* shown = view.get();
    CRtFunction function(std::move(view));
    function.CreateHandler(0);
    ASSERT_NE(function.GetHandler(), nullptr);
    EXPECT_EQ(Listed(AssignableChannelRegistry(), 3), (std::vector<CKeyPressHndlr*>{function.GetHandler()}));

    RefreshAssignableChannel(3);
    EXPECT_EQ(shown->GetChannelAssigned(), 0);
    Assign(3, 0x005);
    RefreshAssignableChannel(3);
    EXPECT_EQ(shown->GetChannelAssigned(), 1);
    EXPECT_EQ(shown->m_nInvalidated, 1);
    // Unchanged: no repaint.
    RefreshAssignableChannel(3);
    EXPECT_EQ(shown->m_nInvalidated, 1);

    // At start every number with keys is refreshed, the last one too.
    auto lastView = std::make_unique<CTestKeyView>(Function(kTypeChannelMute, BIND_ASSIGNABLE));
    lastView->GetFunctionData()->m_wAssignableChannel = 64;
    CTestKeyView* last = lastView.get();
    CRtFunction lastFunction(std::move(lastView));
    lastFunction.CreateHandler(0);
    Assign(64, 0x005);
    RefreshAssignableChannels();
    EXPECT_EQ(last->GetChannelAssigned(), 1);
    EXPECT_EQ(shown->m_nInvalidated, 1);
}

TEST_F(HandlerRegistriesTest, OwnPositionCardInDemoModeIsTheFirstPosition) {
    AddCard<CPicInfo>("Console 9", 1, 2);
    AddCard<CPicInfo>("Console 2", 0, 7);
    Build();
    // No PIC at the own address: none while the position runs ...
    ThePositionState().SetState(PS_RUNNING);
    EXPECT_EQ(GetOwnPositionCard(), nullptr);
    EXPECT_EQ(ThePositionState().GetOwnAddress(), kOwnAddress);
    // ... and in Demo Mode the first position card, whose index becomes the own address.
    ThePositionState().SetState(PS_DEMO_MODE);
    EXPECT_EQ(GetOwnPositionCard(), Card(0x07));
    EXPECT_EQ(ThePositionState().GetOwnAddress(), 0x07);
    EXPECT_EQ(GetOwnPositionCard(), Card(0x07));
    // A PIC at the own address is taken as it is.
    ThePositionState().SetState(PS_RUNNING);
    ThePositionState().SetOwnAddress(0x12);
    EXPECT_EQ(GetOwnPositionCard(), Card(0x12));
}
