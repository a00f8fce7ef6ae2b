/*
 * Compares the encoder packets built for paging formats byte by byte with hand-written ones, and
 * checks how a finished packet is then aimed at a channel. A format's BuildPacket writes into a
 * CFunctionHndlr: an empty target builds the packet, while a card or a burst code completes the
 * one already there, so building has to come first. Most tests collect rows in m_cases and run
 * them through Check; the length, aiming and own-position tests call BuildPacket themselves. The
 * own address, position state and audio slot set in SetUp feed into the packets, so changing them
 * changes the expected bytes.
 */
#include "runtime/keys/paging/CPagingPacketBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderToneStep.h"
#include "model/functions/EncoderFormats.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/ToneStepTestUtil.h"

namespace {

// Hand-computed values used below: 0 dB gives the amplitudes 26329 (alone)
// and 20913 (two tones together); -20 dB gives 2632 and 2091; 1000, 400 and
// 4000 Hz give the tone codes 8191, 3276 and 32767.
constexpr uint16_t kOwnAddress = 0x14;      // the PIC at cage 1 slot 4
// It fits in one byte, so aiming changes only the second byte of the unaimed header, whose
// destination is 0.
constexpr uint16_t kChannelAddress = 0x23;  // the TRC at cage 2 slot 3
constexpr uint8_t kAudioSlot = 0x35;        // slot 1 of the own PIC
constexpr uint8_t kTalkDelay = 3;

// An expected packet: the header of an unaimed encoder command from this
// position, then payload bytes and big-endian words.
class CExpected {
public:
    // The subtype sits above the three low bits of its byte: subtype 1 is written as 0x08. The
    // length is given by hand and not counted from the payload, so a row must add up itself; 21,
    // for example, is 5 burst bytes, 7 words and 2 closing bytes.
    CExpected(uint8_t subtype, uint8_t length)
        : m_bytes{0, 0, 0, kOwnAddress, 2, uint8_t(subtype << 3), length} {}
    CExpected& B(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    // Words go out high byte first: 4922 is 0x133A and becomes 0x13, 0x3A.
    CExpected& W(std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) {
            B({uint8_t(w >> 8), uint8_t(w & 0xFF)});
        }
        return *this;
    }
    CExpected& Zeros(size_t n) {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    std::vector<uint8_t> Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Installs itself as the operator message host for its lifetime and collects the codes shown. The
// destructor installs null and not an earlier host, so only one may live at a time. Copying is
// deleted because a copy's destructor would remove the host that is still in use.
class CRecordingMessages : public COperatorMessageHost {
public:
    CRecordingMessages() { InstallOperatorMessageHost(this); }
    ~CRecordingMessages() override { InstallOperatorMessageHost(nullptr); }
    CRecordingMessages(const CRecordingMessages&) = delete;
    CRecordingMessages& operator=(const CRecordingMessages&) = delete;
    void ShowOperatorMessage(int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

// Builds a format with the common defaults and then lets the setter fill in the rest. The setter
// runs last, so it can also override the talk delay or the level.
template <class F>
std::unique_ptr<CEncoderFormatBase> Make(std::function<void(F&)> set) {
    auto format = std::make_unique<F>();
    format->m_wTalkDelay = kTalkDelay;
    // 0 dB, which gives the amplitudes 26329 for a tone alone and 20913 for each of two tones
    // together in the rows below.
    format->m_fLevel = 0.0f;
    set(*format);
    return format;
}

// The mode picks the handling of equal tones: 0 makes a group call, 1 changes the first tone, 2
// the second, and 3 changes the first with an exception of its own.
std::unique_ptr<CEncoderFormatBase> OnePlusOne(uint16_t plan, uint16_t mode, uint16_t timing) {
    return Make<CEncoderFormat1Plus1>([=](auto& f) {
        f.m_wCodePlan = plan;
        f.m_wGroupDiagonal = mode;
        f.m_wTiming = timing;
    });
}
std::unique_ptr<CEncoderFormatBase> TwoPlusTwo(uint16_t series, uint16_t timing, int deEmphasis) {
    return Make<CEncoderFormat2Plus2>([=](auto& f) {
        f.m_wCodePlan = series;
        f.m_wTiming = timing;
        f.m_bDeEmphasize = deEmphasis;
    });
}
std::unique_ptr<CEncoderFormatBase> FiveSix(uint16_t series, uint16_t preamble, int dual, uint16_t cycles) {
    return Make<CEncoderFormat56>([=](auto& f) {
        f.m_wCodePlan = series;
        f.m_wPreambleDigit = preamble;
        f.m_bDualFunction = dual;
        f.m_wCycles = cycles;
    });
}
std::unique_ptr<CEncoderFormatBase> Live() {
    return Make<CEncoderFormatDTMFLive>([](auto& f) { f.m_wInterDigitTimeout = 2; });
}
std::unique_ptr<CEncoderFormatBase> Store() {
    return Make<CEncoderFormatDTMFStore>([](auto& f) { f.m_wCodePlan = 1; });
}
std::unique_ptr<CEncoderFormatBase> Rotary(uint16_t tone) {
    return Make<CEncoderFormatRotary>([=](auto& f) { f.m_wCodePlan = tone; });
}
// Steps from the callback come first, followed by the given number of equal steps, which serve
// only to reach a wanted packet length.
std::unique_ptr<CEncoderFormatBase> Custom(size_t copies,
                                           std::function<void(CEncoderFormatCustom&)> add = {}) {
    return Make<CEncoderFormatCustom>([=](auto& f) {
        if (add) {
            add(f);
        }
        for (size_t i = 0; i < copies; ++i) {
            f.m_toneSteps.push_back(ToneStep(1000, 1000, 0, 0, 100));
        }
    });
}

std::string Record(uint8_t digit, uint8_t command) {
    // The braces make a string of exactly two characters, so Record(0, 0) is two zero bytes and
    // not an empty code.
    return std::string{char(digit), char(command)};
}

struct BuildCase {
    const char* name;
    std::unique_ptr<CEncoderFormatBase> format;
    std::string code;
    // Kept apart from the packet because the two can differ: a live command that builds nothing
    // still counts as success with no packet.
    bool built;
    std::vector<uint8_t> packet;  // empty: no packet at all
    std::vector<int> messages = {};
};

class PagingPacketTest : public CProgramTableTest {
protected:
    void SetUp() override {
        CProgramTableTest::SetUp();
        AddCard<CPicInfo>("Console", 1, 4);
        AddCard<CTrcInfo>("Fire", 2, 3);
        // The card lookups below depend on this call, and the audio slots and burst digits can
        // only be set on the cards it yields.
        Build();
        m_pic = Card<CRtCardDef>(kOwnAddress);
        m_trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(kChannelAddress));
        ASSERT_NE(m_pic, nullptr);
        ASSERT_NE(m_trc, nullptr);
        m_pic->SetAudioSlots(0x21, kAudioSlot, 0, 0);
        // Frequency 4 (index 3) with the burst digits "12*#": the burst field
        // 0x93 (four digits, present, frequency 3), 0x12, 0xEF, 0x00.
        m_trc->SetFrequency(3);
        m_trc->SetBurstDtmfDigits(4, "12*#");
        ThePositionState().SetOwnAddress(kOwnAddress);
        ThePositionState().SetPriorityTransmit(0);
        ThePositionState().SetState(PS_RUNNING);
    }
    // The position state is global and outlives the fixture, so the own address and running state
    // are put back before the base class takes the table down.
    void TearDown() override {
        ThePositionState().SetOwnAddress(0);
        ThePositionState().SetState(PS_STARTING_LOCAL_INIT);
        CProgramTableTest::TearDown();
    }

    // The handler's packet as far as its length byte says.
    static std::vector<uint8_t> PacketOf(const CFunctionHndlr& handler) {
        // A handler without a packet gives null, which becomes an empty vector and so matches the
        // empty expectation of a refused case.
        const uint8_t* packet = handler.GetCurrentPacket();
        return packet == nullptr
                   ? std::vector<uint8_t>{}
                   : std::vector<uint8_t>(
                         packet, packet + CardPacket::TotalSize(std::span(packet, CardPacket::kHeaderSize)));
    }

    // A case that builds `packet`, or nothing when it is empty.
    void Add(const char* name, std::unique_ptr<CEncoderFormatBase> format, std::string code,
             std::vector<uint8_t> packet, std::vector<int> messages = {}) {
        // Has to be read before the packet is moved into the row, after which its contents can no
        // longer be relied on.
        const bool built = !packet.empty();
        m_cases.push_back(
            {name, std::move(format), std::move(code), built, std::move(packet), std::move(messages)});
    }

    // Builds every case with a fresh handler through the format's own
    // BuildPacket (the installed paging runtime).
    void Check() {
        for (const auto& c : m_cases) {
            SCOPED_TRACE(c.name);
            // Made anew for each row, so a message from one row cannot satisfy the next; it must
            // exist before BuildPacket is called to catch the message.
            CRecordingMessages messages;
            CFunctionHndlr handler;
            EXPECT_EQ(c.format->BuildPacket(handler, c.code, {}, 0), c.built);
            EXPECT_EQ(PacketOf(handler), c.packet);
            EXPECT_EQ(messages.m_codes, c.messages);
        }
    }

    std::vector<BuildCase> m_cases;
    CRtCardDef* m_pic = nullptr;
    CRtTrcInfo* m_trc = nullptr;
};

}  // namespace

TEST_F(PagingPacketTest, InstalledInTheProgram) {
    EXPECT_NE(dynamic_cast<CPagingPacketBuilder*>(TheEncoderPacketBuilder()), nullptr);
}

TEST_F(PagingPacketTest, OnePlusOne) {
    // Plan 0, first digit 0: groups 1 and 3, tone 1 entry 1, tone 2 entry 2.
    Add("plan 0 code 012", OnePlusOne(0, 0, 0), "012",
        CExpected(1, 21)
            .Zeros(5)
            .W({4922, 26329, 1000, 0, 2938, 26329, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // Equal tones, group call: one tone for the group-call time, with the gap.
    Add("group call", OnePlusOne(0, 0, 3), "155",
        CExpected(1, 21)
            .Zeros(5)
            .W({3553, 26329, 6000, 250, 3553, 26329, 0})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // Code 155 picks tone 3553 twice. Replacing the first one by 4662 makes two different tones
    // again, so the times are 1000 and 3000 and not the single 6000 of the group call.
    Add("diagonal 1st", OnePlusOne(0, 1, 3), "155",
        CExpected(1, 21)
            .Zeros(5)
            .W({4662, 26329, 1000, 250, 3553, 26329, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("diagonal 2nd", OnePlusOne(0, 2, 3), "155",
        CExpected(1, 21)
            .Zeros(5)
            .W({3553, 26329, 1000, 250, 4662, 26329, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("diagonal CDF turns 8027 into 8949", OnePlusOne(0, 3, 0), "233",
        CExpected(1, 21)
            .Zeros(5)
            .W({8949, 26329, 1000, 0, 5488, 26329, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // Mode 3 gives 4662 here, the same first tone as mode 1 above, so the exception does not touch
    // this group.
    Add("diagonal CDF of another group", OnePlusOne(0, 3, 0), "155",
        CExpected(1, 21)
            .Zeros(5)
            .W({4662, 26329, 1000, 0, 3553, 26329, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // A code that the plan forbids is refused with message 532. The short code and the indexes
    // beyond the tables further down are refused as well, but without a message.
    Add("A refused by plan 0", OnePlusOne(0, 0, 0), "A12", {}, {532});
    Add("a allowed by plan 25", OnePlusOne(25, 0, 0), "a12",
        CExpected(1, 21)
            .Zeros(5)
            .W({2363, 26329, 1000, 0, 2429, 26329, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("first digit refused by plan 1", OnePlusOne(1, 0, 0), "012", {}, {532});
    // General alternate, first digit 1 (groups 12 and 0): tone 1 is picked by
    // the first digit, tone 2 by the third.
    Add("general alternate", OnePlusOne(27, 0, 8), "123",
        CExpected(1, 21)
            .Zeros(5)
            .W({7813, 26329, 2700, 0, 3187, 26329, 800})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("general alternate refuses 0", OnePlusOne(27, 0, 0), "023", {}, {532});
    Add("short code", OnePlusOne(0, 0, 0), "01", {});
    // Plan 27 is used above, so 28 is the first index past the end; in the same way timing 8 is
    // accepted and 9 is not.
    Add("code plan beyond the table", OnePlusOne(28, 0, 0), "012", {});
    Add("timing beyond the table", OnePlusOne(0, 0, 9), "012", {});
    Check();
}

TEST_F(PagingPacketTest, TwoPlusTwo) {
    // The first six words are two tones with their amplitudes, the time and the gap; the next five
    // are the second pair and its time. Four equal digits need only one tone, which then has the
    // full amplitude 26329 and the long time 5000, and the whole second pair is zero.
    Add("one tone four times", TwoPlusTwo(0, 0, 0), "1111",
        CExpected(2, 29)
            .Zeros(5)
            .W({3261, 26329, 0, 0, 5000, 0})
            .W({0, 0, 0, 0, 0})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("one pair twice", TwoPlusTwo(0, 0, 0), "1212",
        CExpected(2, 29)
            .Zeros(5)
            .W({3261, 20913, 3618, 20913, 5000, 0})
            .W({3261, 20913, 3618, 20913, 0})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // The swapped digits 21 name the same two tones as 12, so the long time still applies. The
    // second pair keeps its own order but has time 0.
    Add("one pair swapped", TwoPlusTwo(0, 0, 0), "1221",
        CExpected(2, 29)
            .Zeros(5)
            .W({3261, 20913, 3618, 20913, 5000, 0})
            .W({3618, 20913, 3261, 20913, 0})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("two pairs, series B, letters", TwoPlusTwo(1, 1, 0), "12aB",
        CExpected(2, 29)
            .Zeros(5)
            .W({3376, 20913, 3745, 20913, 1500, 0})
            .W({8578, 20913, 9514, 20913, 3000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // De-emphasis scales the amplitude by 2840 divided by the tone code and drops the fraction:
    // 20913 * 2840 / 3261 gives 18213, and 20913 * 2840 / 9192 gives 6461.
    Add("de-emphasis of two pairs", TwoPlusTwo(0, 0, 1), "12AB",
        CExpected(2, 29)
            .Zeros(5)
            .W({3261, 18213, 3618, 16415, 1250, 0})
            .W({8287, 7166, 9192, 6461, 1000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // Each pair repeats its tone; 2840 is the de-emphasis corner and keeps its level.
    Add("de-emphasis of single tones", TwoPlusTwo(2, 0, 1), "0011",
        CExpected(2, 29)
            .Zeros(5)
            .W({2840, 26329, 0, 0, 1250, 0})
            .W({3151, 23730, 0, 0, 1000})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("character beyond B", TwoPlusTwo(0, 0, 0), "12C4", {});
    Add("code series beyond the table", TwoPlusTwo(3, 0, 0), "1234", {});
    Check();
}

TEST_F(PagingPacketTest, FiveSix) {
    // Equal digits in a row alternate with a repeat tone, so that neighbours differ: five times 1
    // gives 6070, 3760, 6070, 3760, 6070. Without a preamble its tone and time are 0, and the last
    // word is 0 without a dual-function tone.
    Add("repeats without preamble", FiveSix(0, 0, 0, 1), "11111",
        CExpected(3, 33)
            .Zeros(5)
            .W({65, 0, 0, 33, 0, 26329, 1, 6070, 3760, 6070, 3760, 6070, 0})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // Preamble digit 1: the first 1 already repeats it; odd last digit adds the dual-function tone.
    Add("preamble and dual function", FiveSix(1, 2, 1, 3), "11111",
        CExpected(3, 33)
            .Zeros(5)
            .W({65, 9208, 690, 100, 100, 26329, 3, 17285, 9208, 17285, 9208, 17285, 19661})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    // The digit 2 occurs twice but not side by side, so both places carry its own tone 9503 and no
    // repeat tone is used.
    Add("even last digit has no dual function", FiveSix(2, 0, 1, 1), "12342",
        CExpected(3, 33)
            .Zeros(5)
            .W({65, 0, 0, 100, 0, 26329, 1, 8683, 9503, 10404, 11469, 9503, 0})
            .B({kTalkDelay, kAudioSlot})
            .Get());
    Add("letter in the code", FiveSix(0, 0, 0, 1), "1234A", {});
    // The preamble is stored one above its digit, with 0 for none: the value 2 above stands for
    // digit 1, so 11 would be past digit 9.
    Add("preamble beyond the digits", FiveSix(0, 11, 0, 1), "12345", {});
    Check();
}

TEST_F(PagingPacketTest, DtmfLive) {
    // The second character of the code is the command and becomes the packet subtype. Only command
    // 4 carries the burst field, the timeout, here 2 turned into 2000, and the level; a further
    // digit sends just itself.
    m_cases.push_back({"first digit", Live(), Record(5, 4), true,
                       CExpected(4, 11).Zeros(5).W({2000, 20913}).B({5, kAudioSlot}).Get()});
    m_cases.push_back({"further digit", Live(), Record(7, 9), true, CExpected(9, 1).B({7}).Get()});
    m_cases.push_back({"digit released", Live(), Record(7, 10), true, CExpected(10, 0).Get()});
    m_cases.push_back({"end", Live(), Record(0, 0), true, CExpected(0, 3).B({0, 0, kAudioSlot}).Get()});
    // Succeeds without a packet, which Add cannot express because it takes success from the packet
    // being there. That is why these rows are pushed directly.
    m_cases.push_back({"other command builds nothing", Live(), Record(3, 5), true, {}});
    m_cases.push_back({"no command", Live(), "5", false, {}});
    Check();
}

TEST_F(PagingPacketTest, DtmfStoreRotaryAndCustom) {
    // The code is stored as a count and one byte per character, with * as 14, # as 15 and A as 10,
    // so five characters end in 5, 1, 2, 14, 15, 10.
    m_cases.push_back({"DTMF store", Store(), "12*#A", true,
                       CExpected(5, 20)
                           .Zeros(5)
                           .B({1})
                           .W({20913, 150, 50})
                           .B({kTalkDelay, kAudioSlot, 5, 1, 2, 14, 15, 10})
                           .Get()});
    m_cases.push_back({"rotary", Rotary(1), "907", true,
                       CExpected(6, 25)
                           .Zeros(5)
                           .W({22978, 750, 62, 40, 510, 4000, 26329})
                           .B({kTalkDelay, kAudioSlot, 3, 9, 0, 7})
                           .Get()});
    // An empty code is valid here and gives the count 0, while a letter among the digits is
    // refused.
    m_cases.push_back({"rotary without digits", Rotary(0), "", true,
                       CExpected(6, 22)
                           .Zeros(5)
                           .W({12288, 750, 62, 40, 510, 4000, 26329})
                           .B({kTalkDelay, kAudioSlot, 0})
                           .Get()});
    m_cases.push_back({"rotary letter", Rotary(0), "12A", false, {}});
    // Even without steps the packet keeps room for one: 10 zero bytes follow the count 0, hence 18
    // payload bytes.
    m_cases.push_back({"custom without steps", Custom(0), "", true,
                       CExpected(8, 18).Zeros(5).B({kTalkDelay, kAudioSlot, 0}).Zeros(10).Get()});
    m_cases.push_back({"custom steps",
                       Custom(0,
                              [](CEncoderFormatCustom& f) {
                                  // Each step becomes five words: tone code and amplitude twice,
                                  // then the time. Two equal frequencies are merged into the first
                                  // tone, which here takes the 0 dB of the second and not the -20
                                  // dB of the first.
                                  f.m_toneSteps.push_back(ToneStep(1000, 1000, -20, 0, 500));
                                  f.m_toneSteps.push_back(ToneStep(0, 400, 0, -20, 100));
                                  f.m_toneSteps.push_back(ToneStep(4000, 0, 0, -20, 250));
                                  f.m_toneSteps.push_back(ToneStep(1000, 4000, -20, 0, 60000));
                                  // A null step is still counted and takes its 10 bytes as zeros,
                                  // so the steps after it keep their places.
                                  f.m_toneSteps.push_back(nullptr);
                                  // Two frequencies of 0 are also equal and are merged in the same
                                  // way, so the amplitude is 26329 although the tone code is 0.
                                  f.m_toneSteps.push_back(ToneStep(0, 0, -20, 0, 7));
                              }),
                       "", true,
                       CExpected(8, 68)
                           .Zeros(5)
                           .B({kTalkDelay, kAudioSlot, 6})
                           .W({8191, 26329, 0, 0, 500})
                           .W({0, 0, 3276, 2632, 100})
                           .W({32767, 26329, 0, 0, 250})
                           .W({8191, 2091, 32767, 20913, 60000})
                           .Zeros(10)
                           .W({0, 26329, 0, 0, 7})
                           .Get()});
    Check();
}

// A packet is at most 255 bytes: header 7, payload 248.
TEST_F(PagingPacketTest, LongestPackets) {
    struct LimitCase {
        const char* name;
        std::unique_ptr<CEncoderFormatBase> format;
        std::string code;
        bool built;
    };
    std::vector<LimitCase> cases;
    // A store packet has 15 fixed payload bytes, so 233 digits make 248, the largest payload.
    cases.push_back({"233 stored digits fill the packet", Store(), std::string(233, '1'), true});
    cases.push_back({"234 stored digits", Store(), std::string(234, '1'), false});
    // 241 digits make a payload of 256, which would wrap to 0 in the one-byte length. The limit
    // must therefore be checked before the length is narrowed.
    cases.push_back({"241 stored digits", Store(), std::string(241, '1'), false});
    // A rotary packet has 22 fixed payload bytes, and 22 + 226 is 248.
    cases.push_back({"226 rotary digits fill the packet", Rotary(0), std::string(226, '9'), true});
    cases.push_back({"227 rotary digits", Rotary(0), std::string(227, '9'), false});
    // A custom packet has 8 fixed payload bytes and 10 for each step: 24 steps make 248, while 25
    // make 258, which as a byte would be 2.
    cases.push_back({"24 custom steps fill the packet", Custom(24), "", true});
    cases.push_back({"25 custom steps", Custom(25), "", false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingMessages messages;
        CFunctionHndlr handler;
        EXPECT_EQ(c.format->BuildPacket(handler, c.code, {}, 0), c.built);
        const std::vector<uint8_t> packet = PacketOf(handler);
        EXPECT_EQ(packet.size(), c.built ? 255u : 0u);
        EXPECT_TRUE(messages.m_codes.empty());
    }
}

// One built packet is aimed at each channel in turn and completed with
// burst codes; the encoder's stacked-page flag marks the talk delay.
TEST_F(PagingPacketTest, AimingTheBuiltPacket) {
    auto format = OnePlusOne(0, 0, 0);
    CFunctionHndlr handler;
    const CBurstCode burst = {0xAB, 0xCD, 0xEF, 0x01};
    EXPECT_FALSE(format->BuildPacket(handler, "012", m_trc, 0)) << "nothing built yet";
    EXPECT_FALSE(format->BuildPacket(handler, "012", burst, 1)) << "nothing built yet";
    // Set before the build because it goes into the packet as the first payload byte, the leading
    // 1 that the helper below inserts.
    ThePositionState().SetPriorityTransmit(1);
    ASSERT_TRUE(format->BuildPacket(handler, "012", {}, 0));

    // Only the header and tone words, which aiming must leave alone. The length 21 already counts
    // the 5 burst bytes and 2 closing bytes that expect adds around them.
    const std::vector<uint8_t> tones = CExpected(1, 21).W({4922, 26329, 1000, 0, 2938, 26329, 3000}).Get();
    auto expect = [&](uint16_t destination, std::array<uint8_t, 4> field, uint8_t talkDelay) {
        std::vector<uint8_t> packet = tones;
        packet.insert(packet.begin() + 7, {1, field[0], field[1], field[2], field[3]});
        packet[0] = uint8_t(destination >> 8);
        packet[1] = uint8_t(destination & 0xFF);
        packet.insert(packet.end(), {talkDelay, kAudioSlot});
        EXPECT_EQ(PacketOf(handler), packet);
    };
    expect(0, {0, 0, 0, 0}, kTalkDelay);

    EXPECT_TRUE(format->BuildPacket(handler, "012", m_trc, 0));
    expect(kChannelAddress, {0x93, 0x12, 0xEF, 0x00}, kTalkDelay);
    m_trc->SetPagingWord(1);
    EXPECT_TRUE(format->BuildPacket(handler, "012", m_trc, 0));
    // With the flag set the byte is 0x82, not the talk delay 3 with the top bit added. Aiming
    // again once the flag is cleared has to bring back the plain 3.
    expect(kChannelAddress, {0x93, 0x12, 0xEF, 0x00}, 0x82);
    m_trc->SetPagingWord(0);
    EXPECT_TRUE(format->BuildPacket(handler, "012", m_trc, 0));
    expect(kChannelAddress, {0x93, 0x12, 0xEF, 0x00}, kTalkDelay);

    // Step 1 keeps the channel's frequency nibble, step 4 sets only it.
    EXPECT_TRUE(format->BuildPacket(handler, "012", burst, 1));
    // The high nibble A comes from the burst code 0xAB and the low nibble 3 from the channel
    // already in the packet; the other three bytes are replaced whole.
    expect(kChannelAddress, {0xA3, 0xCD, 0xEF, 0x01}, kTalkDelay);
    EXPECT_TRUE(format->BuildPacket(handler, "012", CBurstCode{0x57, 0, 0, 0}, 4));
    // Only the 7 of 0x57 is taken over. The zeros in the rest of the code do not reach the packet.
    expect(kChannelAddress, {0xA7, 0xCD, 0xEF, 0x01}, kTalkDelay);

    // Targets that do not fit change nothing.
    EXPECT_FALSE(format->BuildPacket(handler, "012", m_pic, 0)) << "not a channel card";
    EXPECT_FALSE(format->BuildPacket(handler, "012", burst, 0));
    EXPECT_FALSE(format->BuildPacket(handler, "012", burst, 2));
    EXPECT_FALSE(format->BuildPacket(handler, "012", m_trc, 1));
    expect(kChannelAddress, {0xA7, 0xCD, 0xEF, 0x01}, kTalkDelay);
}

// A live packet goes to the channel; only a first digit carries its burst tone.
TEST_F(PagingPacketTest, AimingLivePackets) {
    auto format = Live();
    CFunctionHndlr handler;
    ASSERT_TRUE(format->BuildPacket(handler, Record(5, 4), {}, 0));
    // Aiming at a channel card is accepted with step 3 as well, whereas step 1 with a card was
    // refused above.
    EXPECT_TRUE(format->BuildPacket(handler, Record(5, 4), m_trc, 3));
    std::vector<uint8_t> first =
        CExpected(4, 11).B({0, 0x93, 0x12, 0xEF, 0x00}).W({2000, 20913}).B({5, kAudioSlot}).Get();
    first[1] = kChannelAddress;
    EXPECT_EQ(PacketOf(handler), first);

    ASSERT_TRUE(format->BuildPacket(handler, Record(6, 9), {}, 0));
    EXPECT_TRUE(format->BuildPacket(handler, Record(6, 9), m_trc, 0));
    std::vector<uint8_t> further = CExpected(9, 1).B({6}).Get();
    further[1] = kChannelAddress;
    EXPECT_EQ(PacketOf(handler), further);
    // The further-digit packet ends at byte 7. Byte 8 held 0x93 in the first-digit packet built in
    // the same handler, so a 0 here shows that neither the old burst field nor a new one was left
    // behind the end.
    EXPECT_EQ(handler.GetPacketBuffer()[8], 0) << "no burst tone beyond a further digit";
    EXPECT_FALSE(format->BuildPacket(handler, Record(6, 9), CBurstCode{1, 2, 3, 4}, 1));
}

// Without the own position card nothing is built, except the live digits
// that do not need its audio slot; in Demo Mode the first position is
// taken as the own one.
TEST_F(PagingPacketTest, OwnPositionCard) {
    // The address of the TRC, which is no position card, so the lookup of the own one fails
    // although a card is there.
    ThePositionState().SetOwnAddress(kChannelAddress);
    {
        CFunctionHndlr handler;
        EXPECT_FALSE(OnePlusOne(0, 0, 0)->BuildPacket(handler, "012", {}, 0));
        EXPECT_FALSE(Custom(0)->BuildPacket(handler, "", {}, 0));
        EXPECT_FALSE(Live()->BuildPacket(handler, Record(1, 4), {}, 0));
        EXPECT_EQ(handler.GetCurrentPacket(), nullptr);
        // Command 9 carries only the digit and no audio slot, so it builds where command 4 was
        // refused.
        EXPECT_TRUE(Live()->BuildPacket(handler, Record(1, 9), {}, 0));
    }
    ThePositionState().SetState(PS_DEMO_MODE);
    CFunctionHndlr handler;
    EXPECT_TRUE(Rotary(0)->BuildPacket(handler, "", {}, 0));
    // The build itself corrects the global own address from 0x23 to 0x14, and the packet below
    // already has 0x14 as its source.
    EXPECT_EQ(ThePositionState().GetOwnAddress(), kOwnAddress);
    EXPECT_EQ(PacketOf(handler), CExpected(6, 22)
                                     .Zeros(5)
                                     .W({12288, 750, 62, 40, 510, 4000, 26329})
                                     .B({kTalkDelay, kAudioSlot, 0})
                                     .Get());
}
