/*
 * Drives auxiliary output and input keys through the real press flow and notification routing, and
 * checks the command packets, lamps, posts and operator messages that come out. The fixture puts
 * one TRC card and the position's own I/O into a known idle state, and each test builds its keys
 * from model data. Presses go in through RunKeyPressFlow, while hardware reports come in as a
 * changed I/O state followed by a notification. Input events name a port but carry no level, so
 * the new bits have to be stored before the event is sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/auxio/CAuxiliaryInputHndlr.h"
#include "runtime/keys/auxio/CAuxiliaryOutputHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Posts = std::vector<std::string>;

// The card index packs the two numbers of the card's place into one byte, so the TRC at 4/5 is 4
// << 4 | 5 = 0x45. It has to match the card the fixture adds and the one Output and Input bind to.
constexpr uint16_t kTrc = 0x45;
constexpr int kLatching = 1;

// Keeps the screens the keys bring up.
class CScreenHost : public CIntercomHost {
public:
    // Installs itself as the host on construction and takes itself out on destruction. Copies are
    // ruled out because destroying one would remove the host while the first object is still in
    // use.
    CScreenHost() { InstallIntercomHost(this); }
    ~CScreenHost() override { InstallIntercomHost(nullptr); }
    CScreenHost(const CScreenHost&) = delete;
    CScreenHost& operator=(const CScreenHost&) = delete;
    void ShowScreen(const std::string& name) override { m_shown.push_back(name); }
    std::vector<std::string> m_shown;
};

// The own PIC at 3/4 (the position 0x34) and a TRC at 4/5; notifications
// run through the real registries, packets and posts to the main window
// are kept, the local inputs and relays start idle and off.
class AuxiliaryKeysTest : public CKeyHandlerTest {
protected:
    // The body runs after the members below are constructed, so the cards are added with the
    // routing already in place. Inputs are active low, so 0x0FFF sets local inputs 0 to 11 to
    // idle.
    AuxiliaryKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5);
        Build();
        Local().SetInputs(0x0FFF);
        Local().SetRelays(0);
    }
    // The local I/O and the headset flag belong to the runtime and not to the fixture, so they are
    // put back by hand. Otherwise a relay left on by one test, such as the 0x8000 of the local
    // word test, would stay on after it.
    ~AuxiliaryKeysTest() override {
        Local().SetInputs(0x0FFF);
        Local().SetRelays(0);
        ThePositionState().m_nHeadsetPlugged = 0;
    }

    static CLocalIoState& Local() { return ThePositionRuntime().LocalCicInfo().LocalIo(); }
    // Dereferences without a check, so it relies on the constructor having added and built the
    // card at 4/5.
    CAuxIoState& TrcIo() { return *CardAuxIo(Card(kTrc)); }

    // Ownership passes from the data to the view and from the view to the key. CreateHandler comes
    // last because it needs the key complete with its data.
    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data), kLatching));
        key->CreateHandler(0);
        return key;
    }
    // An output of the TRC (slot 5, or another) or, with local, of the position.
    static std::unique_ptr<CRtFunction> Output(uint16_t type, uint16_t port, bool local = false,
                                               uint16_t interlock = 0, uint16_t slot = 5) {
        // The card is filled in for local keys too, but the binding kind decides the owner: local
        // commands go to 0xFF 0xFE and not to 0x45.
        auto data = std::make_unique<CAuxiliaryOutput>();
        data->m_wBindingKind = local ? BIND_LOCAL_POSITION : BIND_TRC;
        data->m_card = CCardData(kCardTypeTrc, 4, slot);
        data->m_wOutputType = type;
        data->m_wIoPort = port;
        data->m_wInterlockCode = interlock;
        return Key(std::move(data));
    }
    static std::unique_ptr<CRtFunction> Input(uint16_t type, uint16_t port, bool local = false,
                                              bool alarm = false, const std::string& screen = "") {
        auto data = std::make_unique<CAuxiliaryInput>();
        data->m_wBindingKind = local ? BIND_LOCAL_POSITION : BIND_TRC;
        data->m_card = CCardData(kCardTypeTrc, 4, 5);
        data->m_wInputType = type;
        data->m_wIoPort = port;
        // The alarm is given to the key as a non-zero tone. Whether it ever starts also depends on
        // the input type, as a kTypeInput key starts none even with a tone.
        data->m_fAlarmTone = alarm ? 1000.0f : 0.0f;
        data->m_strScreenName = screen;
        return Key(std::move(data));
    }
    static CTestKeyView& View(const CRtFunction& key) {
        return dynamic_cast<CTestKeyView&>(*key.GetKeyView());
    }
    // The cast to a reference throws std::bad_cast if the key got another handler type, so the
    // test fails here instead of going on with the wrong object.
    template <class H>
    static H& Handler(const CRtFunction& key) {
        return dynamic_cast<H&>(*key.GetHandler());
    }
    // Returns the verdict of the flow, 1 for an accepted press and 0 for a refused one. Event 1 is
    // the key going down, event 0 its release.
    static int Press(CRtFunction& key) { return RunKeyPressFlow(key, 1, nullptr); }
    static int Release(CRtFunction& key) { return RunKeyPressFlow(key, 0, nullptr); }

    // A card input report as the status thread leaves it: the new bits,
    // then the event of the input on the card's channel.
    void CardInput(uint8_t inputs, int port) {
        // The event gives only the port and the card, so the key has to read the level from the
        // byte stored here. The port sits in the high 16 bits: port 2 of the TRC gives 2 << 16 |
        // 0x45 = 0x20045.
        TrcIo().SetInputs(inputs);
        NotifyByResource(kTrc, 8, 0, port << 16 | kTrc, nullptr);
    }
    // The position's own inputs are reported with 1 as the second argument and a low half of 0, as
    // there is no card to name. A key finds out whether the report is its own from the port in the
    // high half.
    void LocalInput(uint16_t inputs, int port) {
        Local().SetInputs(inputs);
        NotifyHandlers(8, 1, port << 16, nullptr);
    }
    // Empties the recorder as it hands the posts over, so an expectation covers only what was
    // posted since the previous call.
    Posts TakePosts() {
        Posts posts = m_posts.Calls();
        m_posts.Clear();
        return posts;
    }

    // m_routing is given the address of m_registry, so the registry has to be declared first:
    // members are built in this order and destroyed in reverse. The keys are locals of the tests
    // and are gone before either.
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CRecordingServices m_posts;
    CScreenHost m_screens;
    CCapturingTxThread m_tx;
};

// ---- outputs ----

TEST_F(AuxiliaryKeysTest, EachPortSwitchesItsOwnersBitAndTheCommandCarriesTheWholeBits) {
    // The packets expected for the press and the release. They start with the destination and the
    // own position 0x34, then comes the opcode, and the 0x02 or 0x01 before the relay bytes equals
    // their number.
    struct Case {
        bool local;
        uint16_t port;
        Bytes on;
        Bytes off;
    };
    // Local: opcode 80 to the local interface card, the relay word low byte
    // first; card: opcode 75 to the card, its relay byte. Ports outside the
    // tables act on no bit.
    const std::vector<Case> cases = {
        {true,
         0,
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x01, 0x00},
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00}},
        {true,
         11,
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x08},
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00}},
        {true,
         12,
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x40},
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00}},
        {true,
         13,
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x80},
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00}},
        {true,
         14,
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00},
         {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00}},
        {false,
         0,
         {0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x01},
         {0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x00}},
        {false,
         5,
         {0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x20},
         {0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x00}},
        {false,
         6,
         {0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x00},
         {0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x00}},
    };
    // Port and bit numbers part after 11: port 11 gives the word 0x0800, port 12 gives 0x4000 and
    // port 13 gives 0x8000. For local port 14 and card port 6 the command is still sent, with the
    // relays unchanged. Each round ends with a release, which leaves the relays at 0 for the next
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.local ? "local port " : "card port ") + std::to_string(c.port));
        m_tx.m_packets.clear();
        auto key = Output(CAuxiliaryOutputHndlr::kTypeMomentary, c.port, c.local);
        ASSERT_EQ(Press(*key), 1);
        ASSERT_EQ(Release(*key), 1);
        EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{c.on, c.off}));
    }
}

// A key has to change its own bit in the stored word and send the result: 0x4000, then 0x4000 |
// 0x8000 = 0xC000, then 0xC000 without 0x4000 = 0x8000. Sending just its own bit would switch the
// other output off.
TEST_F(AuxiliaryKeysTest, TheLocalWordKeepsTheOtherOutputs) {
    auto tel1 = Output(CAuxiliaryOutputHndlr::kTypeAlternate, 12, true);
    auto tel2 = Output(CAuxiliaryOutputHndlr::kTypeAlternate, 13, true);
    Press(*tel1);
    Press(*tel2);
    Release(*tel1);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x40},
                                                  {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0xC0},
                                                  {0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x80}}));
    EXPECT_EQ(Local().GetRelays(), 0x8000);
}

TEST_F(AuxiliaryKeysTest, ReleasesAndRepeatedPressesByType) {
    // Both packet counts are running totals, so equal numbers mean that the release sent nothing.
    struct Case {
        uint16_t type;
        uint8_t relaysBefore;
        int pressAccepted;
        size_t packetsAfterPress;
        size_t packetsAfterRelease;
    };
    // Port 1 of the TRC (bit 0x02).
    const std::vector<Case> cases = {
        {CAuxiliaryOutputHndlr::kTypeMomentary, 0x00, 1, 1, 2},  // the release switches off
        {CAuxiliaryOutputHndlr::kTypeAlternate, 0x00, 1, 1, 2},  // as does the second press's release
        {CAuxiliaryOutputHndlr::kTypeOutputOn, 0x00, 1, 1, 1},   // a release does nothing
        {CAuxiliaryOutputHndlr::kTypeOutputOff, 0x02, 1, 1, 1},  // a release does nothing
        {CAuxiliaryOutputHndlr::kTypeOutputOn, 0x02, 0, 0, 0},   // already on: refused, nothing sent
        {CAuxiliaryOutputHndlr::kTypeOutputOff, 0x00, 0, 0, 0},  // already off: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " relays " + std::to_string(c.relaysBefore));
        m_tx.m_packets.clear();
        // The starting byte is set afresh because an output on key leaves 0x02 behind. Storing it
        // does not reach the key; the notification sent after the key is built does.
        TrcIo().SetRelays(c.relaysBefore);
        auto key = Output(c.type, 1);
        // The key shows its owner's relays as reported.
        NotifyHandlers(9, 3, kTrc, nullptr);
        EXPECT_EQ(Press(*key), c.pressAccepted);
        EXPECT_EQ(m_tx.m_packets.size(), c.packetsAfterPress);
        if (c.pressAccepted != 0) {
            Release(*key);
        }
        EXPECT_EQ(m_tx.m_packets.size(), c.packetsAfterRelease);
    }
}

TEST_F(AuxiliaryKeysTest, AnInterlockedOutputOnSwitchesTheOthersOff) {
    // Outputs 1 and 2 (ports 0 and 1) of one card, code 5; a third key of
    // the code only shows port 0; a key of another code stays as it is.
    auto first = Output(CAuxiliaryOutputHndlr::kTypeOutputOn, 0, false, 5);
    auto shows = Output(CAuxiliaryOutputHndlr::kTypeAlternate, 0, false, 5);
    auto apart = Output(CAuxiliaryOutputHndlr::kTypeOutputOn, 2, false, 6);
    auto second = Output(CAuxiliaryOutputHndlr::kTypeOutputOn, 1, false, 5);
    // These two presses bring the relay byte to 0x01 | 0x04 = 0x05, the starting point of the
    // numbers below.
    Press(*first);
    Press(*apart);
    EXPECT_EQ(View(*first).m_nState, 1);
    EXPECT_EQ(View(*shows).m_nState, 1);
    m_tx.m_packets.clear();

    ASSERT_EQ(Press(*second), 1);
    // The new output goes on before the others go off: 0x05 | 0x02 = 0x07 first, then 0x07 without
    // 0x01 = 0x06. Port 2 keeps its 0x04 because its key has code 6. Only the first and last
    // packets are compared, and the size check stops the test before front and back could be read
    // from an empty list.
    ASSERT_GE(m_tx.m_packets.size(), 2U);
    EXPECT_EQ(m_tx.m_packets.front(), (Bytes{0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x07}));
    EXPECT_EQ(m_tx.m_packets.back(), (Bytes{0x00, 0x45, 0x00, 0x34, 75, 0x00, 0x01, 0x06}));
    EXPECT_EQ(TrcIo().GetRelays(), 0x06);
    EXPECT_EQ(View(*first).m_nState, 0);
    EXPECT_EQ(View(*shows).m_nState, 0);
    EXPECT_EQ(View(*apart).m_nState, 1);
    EXPECT_EQ(View(*second).m_nState, 1);
}

// The interlock has to compare outputs as well as codes. If the twin counted as another output,
// its port 0 would be switched off right after the press switched it on, leaving 0x00 instead of
// 0x01.
TEST_F(AuxiliaryKeysTest, AnInterlockSparesKeysOfItsOwnOutput) {
    auto own = Output(CAuxiliaryOutputHndlr::kTypeOutputOn, 0, false, 5);
    auto twin = Output(CAuxiliaryOutputHndlr::kTypeOutputOn, 0, false, 5);
    ASSERT_EQ(Press(*own), 1);
    EXPECT_EQ(TrcIo().GetRelays(), 0x01);
    EXPECT_EQ(View(*twin).m_nState, 1);
}

// For this type a press with no headset plugged in sets only the latch and the lamp. The relay is
// on while the key is latched and the headset is plugged in; port 3 gives the word 0x0008.
TEST_F(AuxiliaryKeysTest, AHeadsetOutputFollowsTheHeadsetWhileLatched) {
    auto headset = Output(CAuxiliaryOutputHndlr::kTypeAlternateHeadset, 3, true);
    auto sameSlot = Output(CAuxiliaryOutputHndlr::kTypeAlternateHeadset, 3, true);
    ASSERT_EQ(Press(*headset), 1);
    EXPECT_EQ(View(*headset).m_nState, 1);
    EXPECT_EQ(View(*sameSlot).m_nState, 1);  // keys of the same port follow
    EXPECT_TRUE(m_tx.m_packets.empty());

    // The flag is set before the event so that it is already right when the handlers run. Two lit
    // keys share the port, yet exactly one command is expected.
    ThePositionState().m_nHeadsetPlugged = 1;
    NotifyHandlers(9, 2, 1, nullptr);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x08, 0x00}}));
    m_tx.m_packets.clear();
    ThePositionState().m_nHeadsetPlugged = 0;
    NotifyHandlers(9, 2, 0, nullptr);
    // Unplugging switches the relay off but leaves the latch and the lamp as they were. The list
    // must not be empty here, since back is read next.
    ASSERT_FALSE(m_tx.m_packets.empty());
    EXPECT_EQ(m_tx.m_packets.back(), (Bytes{0xFF, 0xFE, 0x00, 0x34, 80, 0x00, 0x02, 0x00, 0x00}));
    EXPECT_EQ(View(*headset).m_nState, 1);
    EXPECT_EQ(Handler<CAuxiliaryOutputHndlr>(*headset).GetHeadsetLatch(), 1);
}

// Port 2 is bit 0x04. The output off key shows the inverse of the relay, lit while the bit is 0,
// and the local key with the same port number ignores a report that names the TRC. Reports change
// lamps only, so no key may answer one with a command.
TEST_F(AuxiliaryKeysTest, KeysFollowTheirOwnersRelayReports) {
    auto on = Output(CAuxiliaryOutputHndlr::kTypeAlternate, 2);
    auto off = Output(CAuxiliaryOutputHndlr::kTypeOutputOff, 2);
    auto local = Output(CAuxiliaryOutputHndlr::kTypeAlternate, 2, true);
    TrcIo().SetRelays(0x04);
    NotifyHandlers(9, 3, kTrc, nullptr);
    EXPECT_EQ(View(*on).m_nState, 1);
    EXPECT_EQ(View(*off).m_nState, 0);
    EXPECT_EQ(View(*local).m_nState, 0);
    TrcIo().SetRelays(0x00);
    NotifyHandlers(9, 3, kTrc, nullptr);
    EXPECT_EQ(View(*on).m_nState, 0);
    EXPECT_EQ(View(*off).m_nState, 1);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

TEST_F(AuxiliaryKeysTest, AnOutputOfAMissingCardIsRefusedWithMessage2) {
    // Slot 9 gives a card at 4/9, which the fixture does not have. The press has to be turned down
    // before a command goes out.
    auto key = Output(CAuxiliaryOutputHndlr::kTypeMomentary, 0, false, 0, 9);
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{2}));
    EXPECT_TRUE(m_tx.m_packets.empty());
}

TEST_F(AuxiliaryKeysTest, LocalOutputChangesReachTheControlSocket) {
    std::vector<std::pair<int, int>> events;
    // The sink holds a reference to a local vector, so it has to be taken out before the test
    // returns; a later output change would otherwise write to a vector that is gone.
    SetPositionOutputSink([&events](int port, int on) { events.emplace_back(port, on); });
    auto key = Output(CAuxiliaryOutputHndlr::kTypeMomentary, 4, true);
    auto card = Output(CAuxiliaryOutputHndlr::kTypeMomentary, 4);
    Press(*key);
    Release(*key);
    // The same port number on the card adds no event, as the sink hears only the position's own
    // outputs.
    Press(*card);
    SetPositionOutputSink(nullptr);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{4, 1}, {4, 0}}));
}

// ---- inputs ----

TEST_F(AuxiliaryKeysTest, ALatchedInputKeepsFlashingUntilAcknowledgedHere) {
    // A card has six active low inputs: 0x3F is all idle, and 0x3B is 0x3F without 0x04, which
    // activates input 2. The first activation starts the alarm with P32877:0, plays the input
    // sound with P32874:3 and brings up the screen.
    auto key = Input(CAuxiliaryInputHndlr::kTypeLatched, 2, false, true, "Alarms");
    CardInput(0x3B, 2);  // bit 2 clear: active
    EXPECT_EQ(View(*key).m_nState, 1);
    EXPECT_EQ(View(*key).m_nFlashing, 1);
    EXPECT_EQ(TakePosts(), (Posts{"P32877:0", "P32874:3"}));
    EXPECT_EQ(m_screens.m_shown, (std::vector<std::string>{"Alarms"}));
    CardInput(0x3B, 2);  // reported again: no second alarm start
    EXPECT_EQ(TakePosts(), (Posts{"P32874:3"}));
    CardInput(0x3F, 2);  // idle: dark, still flashing
    EXPECT_EQ(View(*key).m_nState, 0);
    EXPECT_EQ(View(*key).m_nFlashing, 1);
    EXPECT_TRUE(TakePosts().empty());

    // The press acknowledges the latch: it ends the flashing, stops the alarm with P32878:0 and
    // gives message 601. The lamp is dark because the input is already idle. Codes add up over the
    // test, so the second press appends its 600.
    ASSERT_EQ(Press(*key), 1);
    EXPECT_EQ(View(*key).m_nFlashing, 0);
    EXPECT_EQ(View(*key).m_nState, 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{601}));
    EXPECT_EQ(TakePosts(), (Posts{"P32878:0"}));
    EXPECT_TRUE(m_tx.m_packets.empty());  // not cross-indicating
    // Nothing latched any more.
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{601, 600}));
}

TEST_F(AuxiliaryKeysTest, AnInputIndicatorRefusesPressesAndNeverLatches) {
    // The key has an alarm tone, but this type does not latch, so the tone has no effect.
    auto key = Input(CAuxiliaryInputHndlr::kTypeInput, 5, true, true);
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{600}));
    // 0x0FDF is 0x0FFF without 0x0020, which makes local input 5 active.
    LocalInput(0x0FDF, 5);
    EXPECT_EQ(View(*key).m_nState, 1);
    EXPECT_EQ(View(*key).m_nFlashing, 0);
    LocalInput(0x0FFF, 5);
    LocalInput(0x0FDF, 5);
    // The refusal's error sound, then the input sound once per activation;
    // no alarm to start or stop.
    EXPECT_EQ(TakePosts(), (Posts{"P32874:0", "P32874:3", "P32874:3"}));
    // The stored bits now say that input 5 is idle too, but the event names port 4. The lamp stays
    // on because the key reads its bit only on an event for its own port.
    LocalInput(0x0FFF, 4);  // another input's report
    EXPECT_EQ(View(*key).m_nState, 1);
    EXPECT_EQ(Press(*key), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{600, 600}));
}

TEST_F(AuxiliaryKeysTest, ACrossIndicatingInputTellsEveryPositionAndHearsTheirAcknowledgement) {
    auto key = Input(CAuxiliaryInputHndlr::kTypeLatchedCross, 3, false, true);
    // 0x37 is 0x3F without 0x08, so input 3 is active.
    CardInput(0x37, 3);
    TakePosts();
    ASSERT_EQ(Press(*key), 1);
    // Opcode 34, sub-type 1, to every position: port, 0, card index.
    EXPECT_EQ(m_tx.m_packets,
              (std::vector<Bytes>{{0x80, 0x00, 0x00, 0x34, 34, 0x08, 0x03, 0x03, 0x00, 0x45}}));
    EXPECT_EQ(View(*key).m_nState, 1);  // still active

    // Latched again, then acknowledged at another position.
    CardInput(0x3F, 3);
    // The press cleared the latch, so a new change from idle to active is needed to set it again.
    // The 0x3F that follows leaves the key latched but dark.
    CardInput(0x37, 3);
    CardInput(0x3F, 3);
    TakePosts();
    NotifyByResource(kTrc, 8, 2, 4 << 16 | kTrc, nullptr);  // another input: nothing
    EXPECT_EQ(View(*key).m_nFlashing, 1);
    // An acknowledgement from elsewhere packs port and card like an input report: 3 << 16 | 0x45 =
    // 0x30045. It clears the latch and stops the alarm as a press here does, but gives message 602
    // instead of 601.
    NotifyByResource(kTrc, 8, 2, 3 << 16 | kTrc, nullptr);
    EXPECT_EQ(View(*key).m_nFlashing, 0);
    EXPECT_EQ(View(*key).m_nState, 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{601, 602}));
    EXPECT_EQ(TakePosts(), (Posts{"P32878:0"}));
    EXPECT_EQ(Handler<CAuxiliaryInputHndlr>(*key).IsAlarmLatched(), 0);
    // An acknowledgement with nothing latched does nothing.
    NotifyByResource(kTrc, 8, 2, 3 << 16 | kTrc, nullptr);
    EXPECT_EQ(m_messages.m_codes.size(), 2U);
}

TEST_F(AuxiliaryKeysTest, AnInputOnAPortOutsideTheTableNeverActivates) {
    // The table covers inputs 0 to 5. As the bits are active low, a report of 0x00 could make a
    // port beyond them look active, so such a port has to count as idle.
    auto key = Input(CAuxiliaryInputHndlr::kTypeLatched, 6, false, true);
    CardInput(0x00, 6);
    EXPECT_EQ(View(*key).m_nState, 0);
    EXPECT_EQ(Handler<CAuxiliaryInputHndlr>(*key).IsAlarmLatched(), 0);
    EXPECT_TRUE(TakePosts().empty());
}

}  // namespace
