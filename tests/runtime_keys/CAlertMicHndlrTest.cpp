/*
 * Checks an alert tone that plays into the microphone path, with no channel bound to the key. A
 * press sends three packets in a fixed order: the tone, the side tone and the side tone's level.
 * Ending the tone always brings the level back to 0, but the tone-off packet goes out only if the
 * tone is still running. The fixture's key has valid data throughout; tests of odd values build
 * their own.
 */
#include "runtime/keys/radio/CAlertMicHndlr.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/functions/CAlertMic.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

class CAlertMicHndlrTest : public CTransmitFamilyTest {
protected:
    CAlertMicHndlrTest() {
        auto data = Bound<CAlertMic>(BIND_NOT_BOUND);
        data->m_nPreToneDelay = 300;
        data->m_fFirstToneFrequency = 1000.0F;
        data->m_fFirstToneDuration = 1.0F;
        data->m_fSecondToneFrequency = 2000.0F;
        data->m_fSecondToneDuration = 0.5F;
        data->m_nCycles = 3;
        data->m_fLevel = -10.0F;
        m_key = MakeKey(std::move(data));
        // The level is read from the card table, not from the key's data: -20 dB becomes the 9
        // that ends kLevel9.
        TheCardTable().m_qelInfo.m_fSideToneLevel = -20.0F;
    }
    // Members of a derived class are destroyed before those of its base, so a handler that still
    // sends while it goes finds the base fixture intact.
    Key m_key;
};

// 300 ms pre-tone; 1000 Hz, -10 dBm, 1 s; 2000 Hz, -10 dBm, 0.5 s; 3 cycles.
const Bytes kToneOn{0xFF, 0xFE, 0x00, 0x34, 0x0B, 0x08, 0x0F, 0x01, 0x2C, 0x1F, 0xFF,
                    0x20, 0x86, 0x03, 0xE8, 0x3F, 0xFF, 0x20, 0x86, 0x01, 0xF4, 0x03};
const Bytes kSideTone{0xFF, 0xFD, 0x00, 0x34, 0x53, 0x08, 0x02, 0x05, 0x17};
const Bytes kLevel9{0xFF, 0xFD, 0x00, 0x34, 0x51, 0x08, 0x02, 0x05, 0x09};
const Bytes kToneOff{0xFF, 0xFE, 0x00, 0x34, 0x0B, 0x00, 0x00};
const Bytes kLevel0{0xFF, 0xFD, 0x00, 0x34, 0x51, 0x08, 0x02, 0x05, 0x00};

TEST_F(CAlertMicHndlrTest, PressStartsTheToneWithSideToneAndReleaseStopsIt) {
    ASSERT_NE(m_key.Handler<CAlertMicHndlr>(), nullptr);
    Event(m_key, 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kToneOn, kSideTone, kLevel9}));
    Event(m_key, 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kToneOff, kLevel0}));
}

TEST_F(CAlertMicHndlrTest, ACycleCountOutsideAByteIsHeldToIt) {
    // Both values are clamped, not cut to their low byte, which would have given 0x03 for 1027 and
    // 0xFF for -1.
    for (const auto& [cycles, sent] : {std::pair{1027, 0xFF}, std::pair{-1, 0x00}}) {
        auto data = Bound<CAlertMic>(BIND_NOT_BOUND);
        data->m_nCycles = cycles;
        Key key = MakeKey(std::move(data));
        Event(key, 1);
        const std::vector<Bytes> packets = Sent();
        // Stops here if nothing was sent, since the next line reads the first packet. That packet
        // is the tone, with the cycle count as its last byte.
        ASSERT_FALSE(packets.empty()) << cycles;
        EXPECT_EQ(packets[0].back(), sent) << cycles;
        Event(key, 0);
        Sent();
    }
}

TEST_F(CAlertMicHndlrTest, SideToneLevelByte) {
    // One step covers 5 dB, and 11 is the ceiling: -14.5 still gives 11, -15 gives 10, and the 15
    // dB from -20 to -35 take off 3.
    const std::pair<float, int> cases[] = {{0.0F, 11},   {-10.0F, 11}, {-14.5F, 11},
                                           {-15.0F, 10}, {-20.0F, 9},  {-35.0F, 6}};
    for (const auto& [db, level] : cases) {
        EXPECT_EQ(CAlertMicHndlr::SideToneLevelByte(db), level) << db;
    }
}

TEST_F(CAlertMicHndlrTest, TheToneEndingReleasesTheKeyAndDropsTheLevel) {
    Event(m_key, 1);
    Sent();
    // Plays the notice that the tone has ended. No tone-off packet may follow, only the level.
    m_key.function->GetHandler()->OnNotify(CAlertMicHndlr::kFunctionType, 0, 0, nullptr);
    EXPECT_EQ(m_key.view->GetState(), 0);
    EXPECT_EQ(m_key.function->GetHandler()->GetOnFlag(), 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kLevel0}));
    // The tone is over: a key going now sends nothing more.
    m_key.function.reset();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CAlertMicHndlrTest, AKeyGoneWhileTheToneIsLiveStopsItFirst) {
    Event(m_key, 1);
    Sent();
    m_key.function.reset();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kToneOff, kLevel0}));
}

TEST_F(CAlertMicHndlrTest, AKeyWithoutFunctionDataRefusesEveryEvent) {
    CAlertMicHndlr bare;
    int press = 1;
    EXPECT_EQ(bare.CanPress(press), 0);
}

}  // namespace
