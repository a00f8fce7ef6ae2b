/*
 * Checks how counted alarms become a bell state, a relay word sent to the local CIC and a packet
 * that announces silencing. CAlarmBell takes command ids, updates the indicator and drives
 * CAlarmRelay, which reads its settings from the position's own PIC, changes one bit in the local
 * relay word and sends the whole word. Indicator and tone are fakes, while the relay and the bell
 * are real, so the tests compare captured packets with the remaining state. The relay word, the
 * settings and the packet list live in the fixture, so loops over cases set or clear them again
 * for each case.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CAlarmBell.h"
#include "runtime/core/app/CAlarmRelay.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "tests/runtime_core_frame/FramePacketFixture.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// The caption bar's bell as far as the alarm bell uses it: two counts and
// the state the counts give.
class CFakeBellIndicator : public CAlarmBellIndicator {
public:
    // Errors outrank cautions: one counted error gives red however many cautions there are, and
    // yellow needs cautions alone.
    void RaiseAlarm(int kind) override {
        (kind == AlarmError ? m_errors : m_cautions)++;
        m_state = m_errors != 0 ? BellRed : (m_cautions != 0 ? BellYellow : BellGreen);
    }
    // Resets the counts but not the state, so a green bell after clearing has to come from a
    // separate SetAlarmBell call.
    void ClearAlarms() override { m_errors = m_cautions = 0; }
    void SetAlarmBell(int state) override { m_state = state; }
    int GetAlarmBellState() const override { return m_state; }
    uint32_t GetErrorAlarmCount() const override { return m_errors; }

    uint32_t m_errors = 0;
    uint32_t m_cautions = 0;
    int m_state = BellGreen;
};

class CCountingTone : public CAlarmToneHost {
public:
    void StopAlarmTone() override { ++m_stops; }
    int m_stops = 0;
};

class AlarmTest : public FramePacketTest {
protected:
    // Relay 12 enabled and all relays off is the starting point; tests change single values from
    // here.
    AlarmTest() {
        m_pic.m_podInfo.m_nErrorRelayEnable = 1;
        m_pic.m_podInfo.m_nErrorRelay = 12;
        m_localCic.LocalIo().SetRelays(0);
    }

    CAlarmRelay MakeRelay() {
        // The lookup runs through the fixture, so m_ownCard decides whether the relay finds a PIC.
        // The relay must not outlive the fixture.
        return CAlarmRelay(Position(), m_localCic, [this] { return m_ownCard ? &m_pic : nullptr; });
    }

    CPicInfo m_pic;
    bool m_ownCard = true;
    CRtLocalCicInfo m_localCic;
};

// The relay word packet: to the local CIC, opcode 80, two bytes low first.
Bytes RelayPacket(uint8_t low, uint8_t high) {
    // Bytes 2 and 3 carry the sender, the fixture's own address 0x0012; 0x50 is the opcode 80 and
    // the 0x02 before the data is its length.
    return {0xFF, 0xFE, 0x00, 0x12, 0x50, 0x00, 0x02, low, high};
}

// Relays 0 to 11 use the bit of their own number, but 12 and 13 use bits 14 and 15. With 0x0100
// already on, relay 12 gives 0x4100, sent as 00 41; switching off gives 0x0100, sent as 00 01. The
// other relay's bit must survive both steps.
TEST_F(AlarmTest, RelayNumbersSwitchTheirBitsAndSendTheWordLowByteFirst) {
    struct Case {
        int relay;
        uint16_t bit;
    };
    const Case cases[] = {{0, 0x0001}, {5, 0x0020}, {11, 0x0800}, {12, 0x4000}, {13, 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relay);
        m_tx.m_packets.clear();
        m_localCic.LocalIo().SetRelays(0x0100);  // another relay already on
        m_pic.m_podInfo.m_nErrorRelay = c.relay;
        CAlarmRelay relay = MakeRelay();
        const uint16_t on = static_cast<uint16_t>(0x0100 | c.bit);

        EXPECT_TRUE(relay.Switch(true));
        EXPECT_TRUE(relay.Switch(false));

        ASSERT_EQ(Sent().size(), 2U);
        EXPECT_EQ(Sent()[0], RelayPacket(on & 0xFF, on >> 8));
        EXPECT_EQ(Sent()[1], RelayPacket(0x00, 0x01));
        EXPECT_EQ(m_localCic.LocalIo().GetRelays(), 0x0100);
    }
}

TEST_F(AlarmTest, RelayTwelveIsTheExamplePacket) {
    CAlarmRelay relay = MakeRelay();
    relay.Switch(true);
    ASSERT_EQ(Sent().size(), 1U);
    EXPECT_EQ(Sent()[0], (Bytes{0xFF, 0xFE, 0x00, 0x12, 0x50, 0x00, 0x02, 0x00, 0x40}));
}

// Each row breaks one condition. A refused switch returns false, sends nothing and leaves the
// relay word at 0. Relay 14 is the first number past the valid range 0 to 13.
TEST_F(AlarmTest, RelayDoesNothingWhenNotToSwitch) {
    struct Case {
        const char* what;
        int enable;
        int relayNumber;
        bool ownCard;
        int state;
    };
    const Case cases[] = {
        {"disabled", 0, 12, true, PS_RUNNING},       {"relay beyond Tel 2", 1, 14, true, PS_RUNNING},
        {"negative relay", 1, -1, true, PS_RUNNING}, {"no own PIC", 1, 12, false, PS_RUNNING},
        {"demo mode", 1, 12, true, PS_DEMO_MODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pic.m_podInfo.m_nErrorRelayEnable = c.enable;
        m_pic.m_podInfo.m_nErrorRelay = c.relayNumber;
        m_ownCard = c.ownCard;
        Position().SetState(c.state);
        CAlarmRelay relay = MakeRelay();
        EXPECT_FALSE(relay.Switch(true));
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(m_localCic.LocalIo().GetRelays(), 0);
    }
}

// Without a lookup function the relay searches the card table itself, so the table must be built
// and the own address set before Switch. Relay 13 is bit 0x8000, sent as 00 80.
TEST_F(AlarmTest, RelayFindsTheOwnPicInTheCardTable) {
    CQelMap source;
    CPicInfo* definition = AddCardDefinition<CPicInfo>("POS 1", 1, 2, source);
    definition->m_podInfo.m_nErrorRelayEnable = 1;
    definition->m_podInfo.m_nErrorRelay = 13;
    TheCardTable().BuildCardTable(&source);
    Position().SetOwnAddress(0x0012);
    CAlarmRelay relay(Position(), m_localCic);
    EXPECT_TRUE(relay.Switch(true));
    ASSERT_EQ(Sent().size(), 1U);
    EXPECT_EQ(Sent()[0], RelayPacket(0x00, 0x80));
}

class AlarmBellTest : public AlarmTest {
protected:
    // A bell whose relay is off (no own PIC), so only its own packets go out.
    AlarmBellTest()
        : m_relay(Position(), m_localCic, [] { return nullptr; }), m_bell(m_bar, m_relay, m_tone) {}

    // Members are built in the order of declaration, and m_bell is constructed from the three
    // before it, so it has to stay last.
    CFakeBellIndicator m_bar;
    CCountingTone m_tone;
    CAlarmRelay m_relay;
    CAlarmBell m_bell;
};

// Opcode 0xE2 from address 0x0012, with no data bytes.
const Bytes kSilencedPacket{0x80, 0x00, 0x00, 0x12, 0xE2, 0x00, 0x00};

// The button toggles between a colour and its crossed form; green stays green. Crossing out sends
// the packet, uncrossing does not, and only silencing red stops the tone. The counts stay 0
// throughout, so the next state depends on the current state alone.
TEST_F(AlarmBellTest, ButtonCyclesTheBellAndAnnouncesOnlySilencing) {
    struct Case {
        int from;
        int to;
        bool packet;
        int toneStops;
    };
    const Case cases[] = {
        {CAlarmBellIndicator::BellGreen, CAlarmBellIndicator::BellGreen, false, 0},
        {CAlarmBellIndicator::BellRed, CAlarmBellIndicator::BellRedCrossed, true, 1},
        {CAlarmBellIndicator::BellRedCrossed, CAlarmBellIndicator::BellRed, false, 0},
        {CAlarmBellIndicator::BellYellow, CAlarmBellIndicator::BellYellowCrossed, true, 0},
        {CAlarmBellIndicator::BellYellowCrossed, CAlarmBellIndicator::BellYellow, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        m_tx.m_packets.clear();
        m_tone.m_stops = 0;
        m_bar.m_state = c.from;
        EXPECT_TRUE(m_bell.OnCommand(CAlarmBell::kIdAlarmButton));
        EXPECT_EQ(m_bar.m_state, c.to);
        EXPECT_EQ(m_tone.m_stops, c.toneStops);
        EXPECT_EQ(Sent(), c.packet ? std::vector<Bytes>{kSilencedPacket} : std::vector<Bytes>{});
    }
}

TEST_F(AlarmBellTest, AlarmsDriveTheRelay) {
    // With the relay on Tel 1: error alarms switch it on, a caution alarm
    // switches it off only while no error alarm is counted, and clearing
    // switches it off.
    CAlarmRelay relay = MakeRelay();
    // Uses a relay that finds its PIC, unlike the fixture's m_bell, so relay packets go out here.
    CAlarmBell bell(m_bar, relay, m_tone);

    bell.OnCommand(CAlarmBell::kIdCautionAlarm);
    EXPECT_EQ(m_bar.m_state, CAlarmBellIndicator::BellYellow);
    bell.OnCommand(CAlarmBell::kIdErrorAlarm);
    EXPECT_EQ(m_bar.m_state, CAlarmBellIndicator::BellRed);
    bell.OnCommand(CAlarmBell::kIdCautionAlarm);
    bell.OnCommand(CAlarmBell::kIdNoErrorAlarm);
    EXPECT_EQ(m_bar.m_state, CAlarmBellIndicator::BellGreen);
    EXPECT_EQ(m_bar.m_errors, 0U);
    EXPECT_EQ(m_bar.m_cautions, 0U);

    // Four commands give three packets. The first caution sends an all-off word even though the
    // relay is already off, the error sends 0x4000, the second caution sends nothing because an
    // error is counted, and clearing sends all-off again.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{RelayPacket(0x00, 0x00), RelayPacket(0x00, 0x40),
                                          RelayPacket(0x00, 0x00)}));
    // An id the bell does not handle is reported as not taken.
    EXPECT_FALSE(bell.OnCommand(32841));
}

}  // namespace
