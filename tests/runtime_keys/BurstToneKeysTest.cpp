/*
 * Tests the keys that choose a burst tone or DTMF burst for a radio channel, and the display key
 * that names the choice. A press sends nothing: it stores the burst on the channel and notifies
 * the other keys. Those keys take their state from the channel when a status reaches them, and the
 * tests deliver that status by calling OnStatus() themselves. The fixture gives the channel a
 * burst duration, because without one each press raises a message.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/functions/CBurstToneKey.h"
#include "model/functions/CDTMFBurstTone.h"
#include "model/functions/PlainTransmitFunctions.h"
#include "runtime/keys/radio/CBurstToneDisplayHndlr.h"
#include "runtime/keys/radio/CBurstToneKeyHndlr.h"
#include "runtime/keys/radio/CDTMFBurstToneHndlr.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

class BurstToneKeysTest : public CTransmitFamilyTest {
protected:
    BurstToneKeysTest() { Trc().m_nBurstToneDuration = 100; }

    static std::unique_ptr<CBurstToneKey> ToneData(float hz, const char* name) {
        auto data = Bound<CBurstToneKey>(BIND_TRC);
        data->m_fBurstFrequency = hz;
        data->m_strBurstName = name;
        return data;
    }
    static std::unique_ptr<CDTMFBurstTone> DtmfData(const char* digits, const char* name) {
        auto data = Bound<CDTMFBurstTone>(BIND_TRC);
        data->m_strBurstDigits = digits;
        data->m_strBurstName = name;
        return data;
    }
    // The array starts zeroed, so a name of up to 15 characters is terminated and converts cleanly
    // to a string.
    std::string ChannelBurstName() {
        std::array<char, 16> name{};
        Trc().GetBurstToneName(name);
        return name.data();
    }
};

TEST_F(BurstToneKeysTest, APressStoresTheBurstOnTheChannelAndTellsItsKeys) {
    Key tone = MakeKey(ToneData(1500.0F, "Tac Tone"));
    Key display = MakeKey(Bound<CBurstToneDisplay>(BIND_TRC));
    ASSERT_NE(tone.Handler<CBurstToneKeyHndlr>(), nullptr);
    ASSERT_NE(display.Handler<CBurstToneDisplayHndlr>(), nullptr);
    EXPECT_STREQ(display.view->GetCaption(), "");

    EXPECT_EQ(Event(tone, 1), 1);
    EXPECT_FLOAT_EQ(Trc().GetBurstToneFrequency(), 1500.0F);
    EXPECT_EQ(ChannelBurstName(), "Tac Tone");
    EXPECT_TRUE(Sent().empty());  // chosen, not sent: it goes with the next key
    // The first notice carries its source, by which a key can tell its own announcement from
    // another's.
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"E11@18:18,1+src", "E119@18:18,0"}));
    // The notices are only recorded here, so the display gets its status by hand and then reads
    // the name from the channel.
    display.function->GetHandler()->OnStatus(CBurstToneDisplayHndlr::kFunctionType, kTrc, 0, nullptr);
    EXPECT_STREQ(display.view->GetCaption(), "Tac Tone");

    // A DTMF burst replaces the tone.
    Key dtmf = MakeKey(DtmfData("12*#AB9", "Unit 7"));
    ASSERT_NE(dtmf.Handler<CDTMFBurstToneHndlr>(), nullptr);
    Event(dtmf, 1);
    // Seven digits were given and six are kept; the final 9 is dropped. Storing digits also sets
    // the frequency to 0, so the channel holds one kind of burst at a time.
    EXPECT_EQ(Trc().GetBurstDigits(), "12*#AB");
    EXPECT_EQ(Trc().GetBurstDigitCount(), 6);
    EXPECT_FLOAT_EQ(Trc().GetBurstToneFrequency(), 0.0F);
    EXPECT_EQ(ChannelBurstName(), "Unit 7");
    EXPECT_TRUE(m_messages.m_codes.empty());
}

TEST_F(BurstToneKeysTest, AutoHideHidesThePopUpHoldingTheKey) {
    auto data = ToneData(1200.0F, "Short");
    Key plain = MakeKey(ToneData(1200.0F, "Short"));
    Event(plain, 1);
    EXPECT_TRUE(m_familyHost.m_calls.empty());
    // Has to be set before the data moves into the key below, as the pointer is empty afterwards.
    data->m_bAutoHide = 1;
    Key hiding = MakeKey(std::move(data));
    Event(hiding, 1);
    EXPECT_EQ(m_familyHost.m_calls, (std::vector<std::string>{"Hide"}));
}

TEST_F(BurstToneKeysTest, AChannelWithoutBurstDurationWarnsButTakesTheBurst) {
    Trc().m_nBurstToneDuration = 0;
    Key tone = MakeKey(ToneData(1200.0F, "Short"));
    EXPECT_EQ(Event(tone, 1), 1);
    // The message is a warning only: the press still returns 1 and the frequency is stored.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{250}));
    EXPECT_FLOAT_EQ(Trc().GetBurstToneFrequency(), 1200.0F);
}

TEST_F(BurstToneKeysTest, PressesWhileOnAreRefusedAndALatchingPressCountsAsAPress) {
    Key tone = MakeKey(ToneData(1200.0F, "Short"));
    CKeyPressHndlr* handler = tone.function->GetHandler();
    // CanPress() takes the event by reference and turns this -1 into 1, an ordinary press. Once
    // OnKey() has switched the key on, another press is refused with 0.
    int event = -1;
    EXPECT_EQ(handler->CanPress(event), 1);
    EXPECT_EQ(event, 1);
    handler->OnKey(tone.view, event, nullptr, 1);
    event = 1;
    EXPECT_EQ(handler->CanPress(event), 0);
}

TEST_F(BurstToneKeysTest, TheKeysFollowTheChannelsBurst) {
    Key tone = MakeKey(ToneData(1500.0F, "Tac Tone"));
    Key dtmf = MakeKey(DtmfData("123", "Unit"));
    // Belongs to no key and serves only as a source other than the tone key's own handler.
    CBurstToneKeyHndlr other;
    // Sends the restored status without a source, which makes the key compare its burst with the
    // channel's, and returns the state it then shows.
    auto restored = [&](const Key& key) {
        key.function->GetHandler()->OnStatus(CBurstToneKeyHndlr::kFunctionType, kTrc,
                                             CBurstToneKeyHndlr::kValueRestored, nullptr);
        return key.view->GetState();
    };
    struct Case {
        float hz;
        const char* digits;
        int toneOn;
        int dtmfOn;
    };
    // Frequencies match after rounding: 1499.6 becomes 1500 and lights the key, 1499.4 becomes
    // 1499 and does not. Digits must match in full, so 1234 leaves the key for 123 off.
    const Case cases[] = {
        {1500.4F, nullptr, 1, 0},  // rounds to the key's 1500
        {1499.6F, nullptr, 1, 0}, {1499.4F, nullptr, 0, 0}, {0.0F, "123", 0, 1}, {0.0F, "1234", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        if (c.digits != nullptr) {
            Trc().SetBurstDtmfDigits(static_cast<uint16_t>(std::string(c.digits).size()), c.digits);
        } else {
            Trc().SetBurstToneFrequency(c.hz);
        }
        EXPECT_EQ(restored(tone), c.toneOn);
        EXPECT_EQ(restored(dtmf), c.dtmfOn);
    }

    // Another burst key chosen on the channel releases this one; its own
    // announcement does not.
    Event(tone, 1);
    CKeyPressHndlr* handler = tone.function->GetHandler();
    // The same status is sent twice and only the source differs. If the key did not compare it
    // with itself, its own press would release it at once.
    handler->OnStatus(CBurstToneKeyHndlr::kFunctionType, kTrc, 1, handler);
    EXPECT_EQ(handler->GetOnFlag(), 1);
    handler->OnStatus(CBurstToneKeyHndlr::kFunctionType, kTrc, 1, &other);
    EXPECT_EQ(handler->GetOnFlag(), 0);
    EXPECT_EQ(tone.view->GetState(), 0);
}

}  // namespace
