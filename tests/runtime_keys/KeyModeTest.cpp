#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "tests/runtime_keys/CButtonKeyView.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"

namespace {

constexpr uint16_t kModeTypeChannelCell = 14;
// A function type whose keys get the base key handler, standing for any
// channel key that starts modes.
constexpr uint16_t kTypeModeKey = 85;
constexpr uint16_t kTypeTransmit = 59;
// Another function type whose keys keep the base key handler, standing for
// any key that acts as a plain press.
constexpr uint16_t kTypePlainKey = 87;

// Records the notifications and delivers those by function type to the
// handlers listed under the type, as the program's registries do.
class CDeliveringKeyHost : public CRecordingKeyHost {
public:
    intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) override {
        CRecordingKeyHost::NotifyHandlers(functionType, first, second, source);
        intptr_t result = 0;
        CHandlerListMap& registry = FunctionTypeRegistry();
        for (auto pos = registry.GetHeadPosition(static_cast<uint16_t>(functionType)); pos;) {
            result = registry.GetNext(pos)->OnNotify(functionType, first, second, source);
        }
        return result;
    }
};

class KeyModeTest : public CKeyHandlerTest {
protected:
    // A key of a function type and binding kind with a plain handler.
    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data, int behaviour = 1,
                                            std::string caption = "Key") {
        auto function = std::make_unique<CRtFunction>(
            std::make_unique<CButtonKeyView>(std::move(data), behaviour, std::move(caption)));
        function->CreateHandler(0);
        return function;
    }
    static std::unique_ptr<CRtFunction> Key(uint16_t type, uint16_t kind, int behaviour = 1,
                                            std::string caption = "Key") {
        return Key(Function(type, kind), behaviour, std::move(caption));
    }
    static CButtonKeyView& View(const CRtFunction& key) {
        return static_cast<CButtonKeyView&>(*key.GetKeyView());
    }
    static CKeyPressHndlr& Handler(const CRtFunction& key) { return *key.GetHandler(); }

    // The first key starts its mode as a channel function key does on a press.
    void StartMode(CRtFunction& key) {
        Handler(key).OnKey(key.GetKeyView(), 1, nullptr, 1);
        Handler(key).BeginChannelKeyMode(kTypeModeKey, 1);
    }

    CDeliveringKeyHost m_delivering;
    CKeyHandlerHostGuard m_deliveringGuard{&m_delivering};
};

}  // namespace

TEST_F(KeyModeTest, ModeAnnouncementLightsTheFollowingKeysOfTheType) {
    auto mute = Key(kTypeModeKey, BIND_CHANNEL_CELL_CONTROL);
    auto follower = Key(kTypeModeKey, BIND_CHANNEL_CELL_CONTROL);
    auto otherKind = Key(kTypeModeKey, BIND_SELECTED_CHANNEL);
    StartMode(*mute);
    EXPECT_EQ(GetPendingModeFunction(), mute.get());
    // The announcing key is left to its own view; keys of another kind do
    // not follow.
    EXPECT_TRUE(View(*mute).m_log.empty());
    EXPECT_EQ(View(*follower).m_log, (std::vector<std::string>{"S1"}));
    EXPECT_EQ(Handler(*follower).GetOnFlag(), 1);
    EXPECT_TRUE(View(*otherKind).m_log.empty());

    Handler(*mute).EndMode(kTypeModeKey, 0, nullptr);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(View(*follower).m_log, (std::vector<std::string>{"S1", "S0"}));
    EXPECT_EQ(View(*mute).m_log, (std::vector<std::string>{"S0"}));
}

TEST_F(KeyModeTest, OtherKeysDuringAChannelMuteMode) {
    struct Case {
        const char* what;
        uint16_t type;
        uint16_t kind;
        int event;
        int consumed;
        bool modeEnds;
    };
    const std::vector<Case> cases = {
        {"same type on channel cell control: ends, consumed", kTypeModeKey, BIND_CHANNEL_CELL_CONTROL, 1, 1,
         true},
        {"same type otherwise: ends, acts as a press", kTypeModeKey, BIND_NOT_BOUND, 1, 0, true},
        {"same type, release: passes", kTypeModeKey, BIND_CHANNEL_CELL_CONTROL, 0, 0, false},
        {"transmit key: ends and transmits", kTypeTransmit, BIND_NOT_BOUND, 1, 0, true},
        {"channel cell key completes the mode", kModeTypeChannelCell, BIND_NOT_BOUND, 1, 1, false},
        {"a drag is swallowed", kTypeTransmit, BIND_NOT_BOUND, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mute = Key(kTypeModeKey, BIND_NOT_BOUND);
        auto other = Key(c.type, c.kind);
        StartMode(*mute);
        EXPECT_EQ(Handler(*mute).OnOtherKey(other.get(), c.event, nullptr, 0), c.consumed);
        EXPECT_EQ(GetPendingModeFunction(), c.modeEnds ? nullptr : mute.get());
        EXPECT_EQ(Handler(*mute).GetOnFlag(), c.modeEnds ? 0 : 1);
        SetPendingModeFunction(nullptr);
    }
    auto mute = Key(kTypeModeKey, BIND_NOT_BOUND);
    StartMode(*mute);
    EXPECT_EQ(Handler(*mute).OnOtherKey(nullptr, 1, nullptr, 0), 1);
    EXPECT_EQ(GetPendingModeFunction(), mute.get());
}

TEST_F(KeyModeTest, OwnKeyEndsTheModeWhenItsLatchComesUp) {
    auto mute = Key(kTypeModeKey, BIND_NOT_BOUND);
    // The key went down and latched with the press that started the mode.
    ASSERT_EQ(mute->GetKeyView()->HandlePointer(1, nullptr), 1);
    ASSERT_EQ(mute->GetKeyView()->HandlePointer(0, nullptr), -1);
    StartMode(*mute);
    // Second press: the view ignores it; the mode stays.
    EXPECT_EQ(Handler(*mute).OnOtherKey(mute.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(GetPendingModeFunction(), mute.get());
    EXPECT_EQ(Handler(*mute).GetOnFlag(), 1);
    // Its release brings the key up and ends the mode.
    m_delivering.Clear();
    EXPECT_EQ(Handler(*mute).OnOtherKey(mute.get(), 0, nullptr, 0), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(Handler(*mute).GetOnFlag(), 0);
    EXPECT_EQ(m_delivering.Calls(), (std::vector<std::string>{"H85:32,0+src"}));
}

TEST_F(KeyModeTest, DestroyingThePendingKeyLeavesNoMode) {
    auto mute = Key(kTypeModeKey, BIND_CHANNEL_CELL_CONTROL);
    auto follower = Key(kTypeModeKey, BIND_CHANNEL_CELL_CONTROL);
    StartMode(*mute);
    mute.reset();
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(Listed(FunctionTypeRegistry(), kTypeModeKey),
              (std::vector<CKeyPressHndlr*>{follower->GetHandler()}));
    // A later announcement reaches only the key that is left.
    Handler(*follower).BeginChannelKeyMode(kTypeModeKey, 0);
    EXPECT_EQ(View(*follower).m_log, (std::vector<std::string>{"S1", "S0"}));
}

TEST_F(KeyModeTest, StatusOfTheHandlersResourceSetsTheKey) {
    AddCard<CTrcInfo>("Fire", 0, 5);
    Build();
    auto mute = Key(Function(kTypeModeKey, BIND_TRC, 0, 5));
    EXPECT_EQ(Listed(ResourceRegistry(), 5), (std::vector<CKeyPressHndlr*>{mute->GetHandler()}));
    // The event names the function type; the value is not used.
    EXPECT_EQ(Handler(*mute).OnStatus(kTypeModeKey, 99, 1, nullptr), 1);
    EXPECT_EQ(Handler(*mute).OnStatus(kTypeTransmit, 99, 0, nullptr), 0);
    EXPECT_EQ(Handler(*mute).OnStatus(kTypeModeKey, 99, 1, mute->GetHandler()), 0);
    EXPECT_EQ(View(*mute).m_log, (std::vector<std::string>{"S1"}));
}

TEST_F(KeyModeTest, KeyViewQueries) {
    auto latching = Key(kTypeTransmit, BIND_NOT_BOUND, 1, "  Fire\r\nMain  ");
    auto momentary = Key(kTypeTransmit, BIND_NOT_BOUND, 2, "\r\n");
    EXPECT_EQ(Handler(*latching).GetKeyCaptionText(), "Fire  Main");
    EXPECT_EQ(Handler(*momentary).GetKeyCaptionText(), "");
    EXPECT_EQ(Handler(*latching).IsEnabled(), 1);
    EXPECT_EQ(Handler(*momentary).IsEnabled(), 0);
    EXPECT_EQ(Handler(*latching).SetKeyState(1, nullptr, 0), 1);
    EXPECT_EQ(Handler(*latching).GetKeyState(), 1);

    CKeyPressHndlr keyless;
    EXPECT_EQ(keyless.GetKeyCaption(), nullptr);
    EXPECT_EQ(keyless.GetKeyCaptionText(), "");
    EXPECT_EQ(keyless.GetKeyState(), -1);
    EXPECT_EQ(keyless.SetKeyState(1, nullptr, 1), 0);
    EXPECT_EQ(keyless.IsEnabled(), 0);
    // Without a key the function type's key defaults decide.
    auto channelCellControl = Function(kTypeModeKey, BIND_CHANNEL_CELL_CONTROL);
    keyless.m_pFunctionData = channelCellControl.get();
    EXPECT_EQ(keyless.IsEnabled(), 1);
    keyless.m_pFunctionData = nullptr;
}

TEST_F(KeyModeTest, ChannelKeyErrorExplainsTheMissingCard) {
    AddCard<CTrcInfo>("Fire", 0, 5);
    AddCard<CTriInfo>("Rx", 0, 8);
    AddCard<CPicInfo>("Console", 3, 4);
    Build();
    auto assignableData = Function(kTypeTransmit, BIND_ASSIGNABLE);
    assignableData->m_wAssignableChannel = 2;
    auto assignable = Key(std::move(assignableData));
    EXPECT_EQ(Listed(AssignableChannelRegistry(), 2),
              (std::vector<CKeyPressHndlr*>{assignable->GetHandler()}));
    auto bound = Key(kTypeTransmit, BIND_TRC);

    Handler(*bound).ReportChannelKeyError(assignable.get(), 0);  // a release shows nothing
    Handler(*bound).ReportChannelKeyError(assignable.get(), 1);
    Assign(2, 0x1008);
    Handler(*bound).ReportChannelKeyError(assignable.get(), 1);
    Assign(2, 0x0005);
    Handler(*bound).ReportChannelKeyError(assignable.get(), 1);
    Handler(*assignable).ReportChannelKeyError(bound.get(), 1);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{3, 4, 2, 2}));

    Handler(*assignable).UpdateCardFlag();
    EXPECT_EQ(View(*assignable).GetChannelAssigned(), 1);
    dynamic_cast<CRtPicInfo*>(Card(kOwnAddress))->SetAssignment(0, 1, 0, 0);
    Handler(*assignable).UpdateCardFlag();
    EXPECT_EQ(View(*assignable).GetChannelAssigned(), 0);
}

TEST_F(KeyModeTest, PressFlowOffersTheEventToThePendingModeFirst) {
    auto mute = Key(kTypeModeKey, BIND_NOT_BOUND);
    auto cell = Key(kModeTypeChannelCell, BIND_NOT_BOUND);
    auto plain = Key(kTypePlainKey, BIND_NOT_BOUND);
    StartMode(*mute);
    // The channel key completes the mode: its own handler hears nothing.
    EXPECT_EQ(RunKeyPressFlow(*cell, 1, nullptr), 1);
    EXPECT_EQ(Handler(*cell).GetOnFlag(), 0);
    EXPECT_EQ(cell->GetKeyView()->GetState(), 0);
    EXPECT_EQ(GetPendingModeFunction(), mute.get());
    // Another key ends the mode and then acts as a press of its own.
    EXPECT_EQ(RunKeyPressFlow(*plain, 1, nullptr), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(Handler(*plain).GetOnFlag(), 1);
    EXPECT_EQ(plain->GetKeyView()->GetState(), -1);  // down, not latched yet
    // The latching key stays down over its first release and its second
    // press (the view drops both); the second release brings it up.
    EXPECT_EQ(RunKeyPressFlow(*plain, 0, nullptr), 0);
    EXPECT_EQ(RunKeyPressFlow(*plain, 1, nullptr), 0);
    EXPECT_EQ(Handler(*plain).GetOnFlag(), 1);
    EXPECT_EQ(RunKeyPressFlow(*plain, 0, nullptr), 1);
    EXPECT_EQ(Handler(*plain).GetOnFlag(), 0);
}

TEST_F(KeyModeTest, PressFlowStopsAtARefusal) {
    AddCard<CTrcInfo>("Fire", 0, 5);
    Build();
    Card(5)->SetCardState(CRtCardDef::kCardOffLine);
    auto failed = Key(Function(kTypeTransmit, BIND_TRC, 0, 5));
    EXPECT_EQ(RunKeyPressFlow(*failed, 1, nullptr), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{2}));
    EXPECT_EQ(failed->GetKeyView()->GetState(), 0);
    EXPECT_EQ(Handler(*failed).GetOnFlag(), 0);

    // A key without a view (a macro step's) goes straight to its handler.
    CRtFunction step;
    step.CreateHandler(kTypePlainKey);
    EXPECT_EQ(RunKeyPressFlow(step, 1, nullptr), 1);
    EXPECT_EQ(step.GetHandler()->GetOnFlag(), 1);
}

TEST_F(KeyModeTest, SustainKeyKeepsItsTrimmedCaption) {
    CRtFunction key(std::make_unique<CButtonKeyView>(Function(kTypeTransmit, BIND_NOT_BOUND), 2,
                                                     " Hold\r\nto clear all the channels now "));
    CSustainKeyPressHndlr sustain;
    sustain.Attach(&key);
    sustain.InitHandler();
    EXPECT_STREQ(sustain.GetCaptionCopy(), "Hold  to clear all the channel");
}
