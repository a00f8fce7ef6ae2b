/*
 * Checks speaker volume sliders, All Mute, the speaker override key and potentiometers, from the
 * level arithmetic up to the packets sent. A level travels as one byte, with the top bit as its
 * sign and the lower seven bits as its magnitude. The position state keeps a level code and a
 * percentage per speaker; an All Mute sends lowered levels and, when it ends, the earlier ones
 * again. One All Mute at a time is active across the keys, and setting a speaker it covers ends
 * it. Reading the packets drains them, so each check sees only the newest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/functions/CAllMute.h"
#include "model/functions/CSpeakerVolume.h"
#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/audio/CAudioKeyHost.h"
#include "runtime/keys/audio/CSpeakerOverrideHndlr.h"
#include "runtime/keys/audio/CSpeakerVolumeHndlr.h"
#include "runtime/keys/audio/SpeakerLevels.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/frame/CDefaultChannelStatusHost.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/radio/VolumeMacroOps.h"
#include "tests/runtime_keys_audio/CAudioKeyTest.h"

namespace {

constexpr uint16_t kTypeAllMute = 2;
constexpr uint16_t kTypeSpeakerOverride = 54;
constexpr uint16_t kTypeSpeakerVolume = 55;
constexpr int16_t kScreen = CSpkrOptionData::kControlScreen;
constexpr int16_t kNone = CSpkrOptionData::kControlNone;
// The stored control value is one above the potentiometer's number: a search for potentiometer 3
// finds the speaker set to 4.
constexpr int16_t kPot3 = 4;

TEST(SpeakerLevelsTest, VolumeToLevelCodeFollowsTheSpeakerRange) {
    struct Case {
        int percent, minimum, maximum;
        uint8_t code;
    };
    // LevelMagnitude takes tenths of a decibel, and the top bit marks an attenuation. 50 % is 0 dB
    // and each percent is worth 0.48 dB, so 40 % is -4.8 dB.
    const uint8_t code40 = VolumeToLevelCode(40, 0, 100);
    EXPECT_EQ(code40, 0x80 | LevelMagnitude(48));  // 40 % of 0..100 is -4.8 dB
    const Case cases[] = {
        {0, 0, 100, 0xFF},    {50, 0, 100, 0x00},    {100, 0, 100, 127}, {0, 40, 20, code40},
        {50, 40, 20, code40}, {100, 40, 20, code40}, {75, 0, 100, 0x40},  // +12.0 dB: 8 steps of 1.5 dB
        {100, 50, 50, 0x00},                                              // a range of one value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeToLevelCode(c.percent, c.minimum, c.maximum), c.code)
            << c.percent << " % of " << c.minimum << ".." << c.maximum;
    }
}

TEST(SpeakerLevelsTest, AllMuteLowersAStoredLevelBySignAndMagnitude) {
    struct Case {
        uint8_t stored;
        float muteDb;
        uint8_t muted;
    };
    // The stored byte is read as a signed number, d is subtracted and the result is packed again:
    // 60 - 52 = 8 stays positive, while 0x85 is -5, and -5 - 52 = -57 becomes 0x80 | 57. A result
    // below -127 ends as 0xFF.
    const Case cases[] = {
        {26, -60.0F, 0xFF},         // a = 599, d = 319: far below the lowest gain
        {26, -10.0F, 0x9A},         // a = 99, d = 52: 26 - 52 = -26
        {26, 0.0F, 26},             // no attenuation
        {60, -10.0F, 8},            // stays positive
        {0x85, -10.0F, 0x80 | 57},  // a negative level grows in magnitude
        {0xF0, -60.0F, 0xFF},       // capped at the lowest gain
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MutedSpeakerLevel(c.stored, c.muteDb), c.muted) << int(c.stored) << " by " << c.muteDb;
    }
}

TEST(SpeakerLevelsTest, SpeakerCodesByNumber) {
    const std::vector<int> codes(SpeakerCodes.begin(), SpeakerCodes.end());
    // The place in the list is the speaker number, so speaker 6 has code 4 and speaker 14 has code
    // 19. The packets carry codes, not numbers.
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 12, 13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19}));
    // A number outside 0..14 falls back to 1, the code of speaker 1.
    EXPECT_EQ(SpeakerCode(15), 1);
    EXPECT_EQ(SpeakerCode(-1), 1);
}

class SpeakerKeysTest : public CAudioKeyTest {
protected:
    // Speakers 0 to 14 all start under screen control. Then 6 goes to a potentiometer, 7 to no
    // control and 9 gets a minimum above its maximum; the tests below count on these three
    // exceptions.
    SpeakerKeysTest() {
        CPicInfo* pic = AddCard<CPicInfo>("Console", 3, 4);
        for (int n = 0; n <= 14; ++n) {
            SetSpeaker(*pic, n, kScreen);
        }
        SetSpeaker(*pic, 6, kPot3);
        SetSpeaker(*pic, 7, kNone);
        SetSpeaker(*pic, 9, kScreen, 40, 20);
        Build();
        // One known level for every speaker: 26 marks a restored speaker, and a mute of 10 dB
        // turns it into 154, which is 0x80 | 26.
        for (int n = 0; n <= 14; ++n) {
            ThePositionState().SetSpeakerLevel(n, 26);
        }
    }

    CTestKey AllMuteKey(float level, uint16_t seconds, int aux) {
        return MakeKey<CAllMute>(kTypeAllMute, [&](CAllMute& d) {
            d.m_fMuteLevel = level;
            d.m_wDuration = seconds;
            d.m_nMuteAuxSpeakers = aux;
        });
    }
    CTestKey VolumeKey(int speaker) {
        return MakeKey<CSpeakerVolume>(
            kTypeSpeakerVolume, [&](CSpeakerVolume& d) { d.m_wSpeaker = static_cast<uint16_t>(speaker); }, 3);
    }

    // "code:level" of every speaker level command sent since the last call
    // (each checked for its header).
    std::vector<std::string> Levels() {
        std::vector<std::string> levels;
        for (const Bytes& p : TakePackets()) {
            EXPECT_EQ(Bytes(p.begin(), p.begin() + 7), (Bytes{0xFF, 0xFE, 0x00, 0x34, 0x54, 0x00, 0x02}));
            levels.push_back(std::to_string(p[7]) + ":" + std::to_string(p[8]));
        }
        return levels;
    }
};

TEST_F(SpeakerKeysTest, SpeakerVolumeSendsTheLevelOfItsSpeaker) {
    CTestKey key = VolumeKey(1);
    ASSERT_NE(key.Handler<CSpeakerVolumeHndlr>(), nullptr);
    // Event hands the value to the handler but leaves the view's state alone, so a test that needs
    // both sets the state itself.
    key.view->SetState(50, nullptr, 0);
    ASSERT_EQ(key.Event(1, 50), 1);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 0x54, 0x00, 0x02, 0x01, 0x00}}));
    EXPECT_EQ(ThePositionState().GetSpeakerLevel(1), 0);
    EXPECT_EQ(ThePositionState().GetSpeakerVolumes()[1], 50);

    // Speaker 9 has an empty range 40..20: every position sends the code of 40 %.
    CTestKey narrow = VolumeKey(9);
    narrow.Event(1, 100);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"7:" + std::to_string(VolumeToLevelCode(40, 0, 100))}));
}

TEST_F(SpeakerKeysTest, DragsSendAtMostOneLevelPer100MsAndTheReleaseSendsTheLast) {
    CTestKey key = VolumeKey(0);
    const auto code = [](int percent) { return "0:" + std::to_string(VolumeToLevelCode(percent, 0, 100)); };
    // Sent at once, at 0 ms. The drags at 40 and 80 ms are held back; the one at 110 ms goes out
    // and starts a new interval, so the one at 120 ms is held back as well.
    key.Event(1, 50);
    m_clock.AdvanceTicks(40);
    key.Event(3, 60);
    m_clock.AdvanceTicks(40);
    key.Event(3, 70);
    EXPECT_EQ(Levels(), (std::vector<std::string>{code(50)}));
    m_clock.AdvanceTicks(30);  // 110 ms after the last command
    key.Event(3, 75);
    m_clock.AdvanceTicks(10);
    key.Event(3, 80);
    EXPECT_EQ(Levels(), (std::vector<std::string>{code(75)}));
    key.view->SetState(80, nullptr, 0);
    // The release does not wait for the interval, or the speaker would stay at 75 % while the
    // slider shows 80.
    key.Event(0, 80);
    EXPECT_EQ(Levels(), (std::vector<std::string>{code(80)}));
    EXPECT_EQ(ThePositionState().GetSpeakerLevel(0), VolumeToLevelCode(80, 0, 100));
    EXPECT_EQ(ThePositionState().GetSpeakerVolumes()[0], 80);
    const std::vector<std::string> calls = m_notifications.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "H55:80,0+src");

    // Released with the last level already sent: nothing more goes out.
    m_clock.AdvanceTicks(500);
    key.Event(1, 20);
    key.Event(0, 20);
    EXPECT_EQ(Levels(), (std::vector<std::string>{code(20)}));
}

TEST_F(SpeakerKeysTest, OtherKeysOfTheSameSpeakerFollowARelease) {
    CTestKey a = VolumeKey(2);
    CTestKey b = VolumeKey(2);
    CTestKey other = VolumeKey(3);
    a.Event(1, 30);
    CSpeakerVolumeHndlr* source = a.Handler<CSpeakerVolumeHndlr>();
    b.Handler<CSpeakerVolumeHndlr>()->OnNotify(kTypeSpeakerVolume, 30, 0, source);
    other.Handler<CSpeakerVolumeHndlr>()->OnNotify(kTypeSpeakerVolume, 30, 0, source);
    // A key ignores a notification that it caused itself, so 99 must not reach its own slider.
    a.Handler<CSpeakerVolumeHndlr>()->OnNotify(kTypeSpeakerVolume, 99, 0, source);
    EXPECT_EQ(b.view->GetState(), 30);
    EXPECT_EQ(b.Handler<CSpeakerVolumeHndlr>()->GetLevel(), VolumeToLevelCode(30, 0, 100));
    EXPECT_EQ(other.view->GetState(), 0);
    EXPECT_NE(a.view->GetState(), 99);

    // A key bound to a card also hears that card's status, with the card as
    // the source: that is no slider release and must not be read as one.
    CPicInfo card;
    EXPECT_EQ(b.Handler<CSpeakerVolumeHndlr>()->OnNotify(0, 60, 0, &card), 0);
    EXPECT_EQ(b.Handler<CSpeakerVolumeHndlr>()->OnNotify(21, 60, 0, &card), 0);
    EXPECT_EQ(b.view->GetState(), 30);
    // Only a notification of the Speaker Volume type is a release, whatever
    // its source: the same speaker's key at another level under another
    // event is not followed.
    CTestKey c = VolumeKey(2);
    c.Event(1, 80);
    EXPECT_EQ(b.Handler<CSpeakerVolumeHndlr>()->OnNotify(21, 80, 0, c.Handler<CSpeakerVolumeHndlr>()), 0);
    EXPECT_EQ(b.view->GetState(), 30);
    EXPECT_EQ(b.Handler<CSpeakerVolumeHndlr>()->GetLevel(), VolumeToLevelCode(30, 0, 100));
}

// A key bound to a card hears the card's status events through its
// resource, with the card as their source: one numbered like the Speaker
// Volume type is still no slider release, and the card is never read as a
// key handler.
TEST_F(SpeakerKeysTest, ACardStatusEventIsNoReleaseWhateverItsNumber) {
    CTestKey bound = MakeKey<CSpeakerVolume>(
        kTypeSpeakerVolume,
        [](CSpeakerVolume& d) {
            d.m_wSpeaker = 2;
            d.m_wBindingKind = BIND_PIC;
            d.m_card.m_nCardType = kCardTypePic;
            d.m_card.m_wCage = 3;
            d.m_card.m_wSlot = 4;
        },
        3);
    bound.Event(1, 30);
    CCardDef* card = TheCardTable().GetCard(0x34);
    ASSERT_NE(card, nullptr);
    const uint16_t address = CardSubAddress(card->m_card, 0);
    // Without a registered handler the loop below would reach nobody, and the test would pass
    // without checking anything.
    ASSERT_EQ(ResourceRegistry().GetCount(address), 1);
    for (int event : {0, 21, int{kTypeSpeakerVolume}}) {
        NotifyResourceHandlers(address, event, 60, 60, card);
    }
    // The state was never set, so 0 means that none of the events moved the slider to 60; the
    // level is still that of the press at 30.
    EXPECT_EQ(bound.view->GetState(), 0);
    EXPECT_EQ(bound.Handler<CSpeakerVolumeHndlr>()->GetLevel(), VolumeToLevelCode(30, 0, 100));
}

TEST_F(SpeakerKeysTest, AllMuteLowersOnlyTheUnselectAndScreenControlledMonitorSpeakers) {
    CTestKey key = AllMuteKey(-10.0F, 30, 1);
    // Nine speakers are lowered: code 1 is the unselect speaker, codes 2 and 3 are monitors 4 and
    // 5, and codes 6 to 11 are monitors 8 to 13. Speakers 0, 2, 3 and 14 get no command.
    ASSERT_EQ(key.Event(1), 1);
    // Unselect, then monitors 4-13 but 6 (a potentiometer) and 7 (none).
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:154", "2:154", "3:154", "6:154", "7:154", "8:154",
                                                  "9:154", "10:154", "11:154"}));
    EXPECT_EQ(AllMuteOn(), 1);
    EXPECT_EQ(AuxSpeakersMuted(), 1);
    EXPECT_EQ(ActiveAllMute(), key.Handler<CAllMuteHndlr>());
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"P32778:30"}));

    ASSERT_EQ(key.Event(0), 1);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:26", "2:26", "3:26", "6:26", "7:26", "8:26", "9:26",
                                                  "10:26", "11:26"}));
    EXPECT_EQ(AllMuteOn(), 0);
    EXPECT_EQ(AuxSpeakersMuted(), 0);
    EXPECT_EQ(ActiveAllMute(), nullptr);
    EXPECT_EQ(m_frame.m_calls.back(), "P32795:0");

    // Without the option only the unselect speaker; -60 dB is the lowest gain.
    CTestKey plain = AllMuteKey(-60.0F, 30, 0);
    plain.Event(1);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:255"}));
    // 255 says nothing about the level before the mute, so the 26 has to come from a kept value
    // and cannot be worked back.
    plain.Event(0);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:26"}));
}

TEST_F(SpeakerKeysTest, ASecondAllMuteIsRefusedAndTheFirstReleaseReleasesBoth) {
    // Delivers notifications to the keys, which other tests do by hand. Host and guard are
    // declared before the keys and so outlive them, also when `second`, still active at the end,
    // is destroyed.
    CRegistryKeyHost registry;
    CKeyHandlerHostGuard dispatch{&registry};
    CTestKey first = AllMuteKey(-10.0F, 30, 0);
    CTestKey second = AllMuteKey(-20.0F, 30, 0);
    first.view->SetState(1, nullptr, 0);
    ASSERT_EQ(first.Event(1), 1);
    EXPECT_EQ(second.view->GetState(), 1);  // latched by the notification
    EXPECT_EQ(second.Event(1), 0);
    EXPECT_TRUE(m_messages.m_codes.empty());
    TakePackets();

    // Only the first key is released, but the second was latched by the same All Mute and has to
    // come up with it.
    first.Event(0);
    EXPECT_EQ(first.view->GetState(), 0);
    EXPECT_EQ(second.view->GetState(), 0);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:26"}));
    EXPECT_EQ(second.Event(1), 1);
}

TEST_F(SpeakerKeysTest, TheCountdownEndReleasesTheKeyAndRestoresTheSpeakers) {
    CTestKey key = AllMuteKey(-10.0F, 5, 1);
    key.view->SetState(1, nullptr, 0);
    key.Event(1);
    TakePackets();
    // The status bar calls the handler it reads through the value it got.
    auto* const* target = reinterpret_cast<CSustainTimerTarget* const*>(m_frame.m_countdownValue);
    // The value is the address of a pointer to the handler, not of the handler itself. Once the
    // All Mute is over that pointer is null, so a late reader finds nothing to call instead of a
    // handler that may be gone.
    ASSERT_NE(target, nullptr);
    ASSERT_NE(*target, nullptr);
    (*target)->OnSustainTimer(0);
    EXPECT_EQ(key.view->GetState(), 0);
    EXPECT_EQ(Levels().size(), 9U);
    EXPECT_EQ(*target, nullptr);
    EXPECT_EQ(AllMuteOn(), 0);
}

TEST_F(SpeakerKeysTest, GrabbingAMutedSpeakerEndsTheAllMute) {
    struct Case {
        int speaker;
        int aux;
        bool cancels;
    };
    // Speaker 1 is covered by either kind of All Mute, monitor 5 with aux set. Speaker 14 also
    // ends one with aux set, although no command lowers it; 0 and 3 do not even then.
    const Case cases[] = {
        {1, 0, true}, {1, 1, true}, {14, 1, true}, {14, 0, false}, {5, 1, true}, {0, 1, false}, {3, 1, false},
    };
    for (const Case& c : cases) {
        CTestKey mute = AllMuteKey(-10.0F, 30, c.aux);
        mute.Event(1);
        CTestKey volume = VolumeKey(c.speaker);
        volume.Event(1, 50);
        EXPECT_EQ(AllMuteOn() == 0, c.cancels) << "speaker " << c.speaker << " aux " << c.aux;
        volume.Event(0, 50);
        // Ends the All Mute in the cases where the slider did not, so the next case starts with
        // none active.
        mute.Event(0);
    }
}

TEST_F(SpeakerKeysTest, TheEndOfAnAllMuteIsToldOnce) {
    int told = 0;
    SetAllMuteEndedSink([](void* count) { ++*static_cast<int*>(count); }, &told);
    CTestKey key = AllMuteKey(-10.0F, 30, 0);
    key.Event(1);
    EXPECT_EQ(told, 0);
    key.Event(0);
    CancelAllMute(0);  // nothing runs any more
    EXPECT_EQ(told, 1);
    // The sink holds the address of a local variable, so it has to be removed before the test
    // returns.
    SetAllMuteEndedSink(nullptr, nullptr);
}

TEST_F(SpeakerKeysTest, VolumeSetUpsSetTheSpeakersThroughTheKeylessHandler) {
    CAudioKeyHost parts;
    InstallKeyFamilyHost(&parts);
    CTestKey mute = AllMuteKey(-10.0F, 30, 0);
    mute.Event(1);
    TakePackets();
    CVolumeMacroItem item;
    for (size_t n = 0; n < item.m_speakerVolumes.size(); ++n) {
        // A different percentage for each speaker, so that a mix-up would show: 13 gets 65 and 14
        // gets 70.
        item.m_speakerVolumes[n] = static_cast<uint8_t>(n * 5);
    }
    VolumeMacro::ApplySpeakerLevels(item, false);
    InstallKeyFamilyHost(nullptr);
    // Speaker 6 is on a potentiometer; speaker 14 goes again at the end.
    std::vector<std::string> expected;
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 14}) {
        if (n == 1) {
            // Speaker 1 is covered by the running All Mute, so setting it ends the mute. The
            // restored 26 must go out before the new level; in the other order it would overwrite
            // it.
            expected.emplace_back("1:26");  // the unselect speaker comes back from the All Mute first
        }
        const bool narrow = n == 9;  // 40..20
        expected.push_back(std::to_string(SpeakerCode(n)) + ":" +
                           std::to_string(VolumeToLevelCode(n * 5, narrow ? 40 : 0, narrow ? 20 : 100)));
    }
    EXPECT_EQ(Levels(), expected);
    EXPECT_EQ(AllMuteOn(), 0);
    EXPECT_EQ(ThePositionState().GetSpeakerVolumes()[13], 65);
    const std::vector<std::string> calls = m_notifications.Calls();
    // Every speaker's keys follow, speaker 14 once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "H55:65,0+src"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "H55:70,0+src"), 1);
}

TEST_F(SpeakerKeysTest, DestroyingTheActiveHandlerEndsItsAllMute) {
    auto key = std::make_unique<CTestKey>(AllMuteKey(-10.0F, 30, 0));
    key->Event(1);
    TakePackets();
    key.reset();
    // An All Mute that outlived its handler would leave the speakers lowered with no key to
    // release it, and the active pointer would refer to a destroyed object.
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:26"}));
    EXPECT_EQ(AllMuteOn(), 0);
    EXPECT_EQ(ActiveAllMute(), nullptr);
}

TEST_F(SpeakerKeysTest, AMacroPressOfALatchedKeyRestartsTheAllMute) {
    CTestKey key = AllMuteKey(-10.0F, 30, 0);
    key.Event(1);
    TakePackets();
    int event = -1;
    CAllMuteHndlr* handler = key.Handler<CAllMuteHndlr>();
    // The event goes in as -1 and CanPress fills it in. It first ends the running All Mute, which
    // sends the 26, and then returns event 1, so that OnKey starts a new one instead of being
    // refused.
    ASSERT_EQ(handler->CanPress(event), 1);
    EXPECT_EQ(event, 1);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:26"}));
    handler->OnKey(key.view, event, nullptr, 0);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"1:154"}));
    EXPECT_EQ(ActiveAllMute(), handler);
}

TEST_F(SpeakerKeysTest, SpeakerOverrideHoldsWhilePressed) {
    CTestKey key = MakeKey(kTypeSpeakerOverride, 2);
    ASSERT_NE(key.Handler<CSpeakerOverrideHndlr>(), nullptr);
    key.Event(1);
    key.Event(0);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 0x52, 0x00, 0x01, 0x01},
                                                 {0xFF, 0xFE, 0x00, 0x34, 0x52, 0x00, 0x01, 0x00}}));
}

TEST_F(SpeakerKeysTest, APotentiometerFindsTheFirstSpeakerItControls) {
    CSpeakerVolumeHndlr global;
    int speaker = -1;
    EXPECT_TRUE(global.FindSpeakerByControl(3, speaker));  // control 4 = "Pot3"
    EXPECT_EQ(speaker, 6);
    // The failed search leaves `speaker` at 6, which the calls below go on to use.
    EXPECT_FALSE(global.FindSpeakerByControl(5, speaker));

    // The keyless handler sends at once for the potentiometer.
    global.SetSpeaker(speaker);
    global.InitHandler();
    // Both values go out although the clock stands still, so the 100 ms interval of the sliders
    // does not apply here. The 4 is speaker 6's code.
    global.SetVolume(speaker, 100);
    global.SetVolume(speaker, 0);
    EXPECT_EQ(Levels(), (std::vector<std::string>{"4:127", "4:255"}));
}

TEST_F(SpeakerKeysTest, APotentiometerSetsItsSpeakerAndEndsAnAllMuteHoldingIt) {
    CAudioKeyHost parts;
    InstallKeyFamilyHost(&parts);
    CDefaultChannelStatusHost frameParts;
    CChannelStatusHandlers handlers(frameParts);
    CTestKey mute = AllMuteKey(-10.0F, 30, 1);
    mute.Event(1);
    TakePackets();
    // The high word is the potentiometer's number and the low word its value, where 255 becomes
    // 100 %.
    handlers.OnManualVolumePot(3 << 16 | 255);  // potentiometer 3 controls speaker 6
    handlers.OnManualVolumePot(9 << 16 | 255);  // controls nothing
    InstallKeyFamilyHost(nullptr);
    std::vector<std::string> levels = Levels();
    ASSERT_FALSE(levels.empty());
    // Speaker 6 is not among the nine lowered ones, yet moving its potentiometer ends the All
    // Mute. Its own level comes last, after the restored ones.
    EXPECT_EQ(levels.back(), "4:127");
    EXPECT_EQ(levels.size(), 10U);  // the nine speakers back from the All Mute first
    EXPECT_EQ(AllMuteOn(), 0);
    EXPECT_EQ(ThePositionState().GetSpeakerVolumes()[6], 100);
}

}  // namespace
