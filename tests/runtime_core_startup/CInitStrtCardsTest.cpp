#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CFakeBackgroundDiagnostics.h"
#include "tests/support/CFakeInitStatusDisplay.h"
#include "tests/support/CFakeStartUpTiming.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

using Packet = std::vector<uint8_t>;

constexpr uint16_t kOwn = 0x0002;  // the position's PIC: cage 0, slot 2
constexpr uint16_t kTrc = 0x0005;
constexpr uint8_t kSelfTestPassed = 0x1F;

// The hardware id a card answers with in the top four bits of its source.
uint16_t HardwareSource(int cardType, uint16_t index) {
    return PutCardIdInAddress(cardType, index);
}

// The far side of the card link for one test: keeps every packet the
// start-up sends and answers as the cards of the table would, unless the
// test made a card silent or changed an answer. Answers go straight into the
// start-up thread's inbound queue.
class CCardRack : public CCapturingTxThread {
public:
    CCardRack(CKelvoThread& startUpThread, CRtLocalCicInfo& localCic)
        : m_startUp(startUpThread), m_localCic(localCic) {}

    int SendPacket(std::span<const uint8_t> packet, int code) override {
        CCapturingTxThread::SendPacket(packet, code);
        if (m_onSend) {
            m_onSend();
        }
        Answer(Packet(packet.begin(), packet.end()));
        return 1;
    }

    void Post(const Packet& packet) { m_startUp.PostPacket(packet); }

    // How the cards answer; a new script is the rack's normal behaviour.
    struct Script {
        // Cards, and messages (opcode << 8 | sub-type), that get no answer.
        std::set<uint16_t> silentCards;
        std::set<uint16_t> silentMessages;
        // The answer to a configuration load (sub-type 1: accepted).
        uint8_t configLoadAnswer = 1;
        // The card type whose hardware id a card's logon reply carries,
        // when not its own.
        std::map<uint16_t, int> logonTypes;
        // Every card reports a configuration block that differs from its own.
        bool reportOtherBlock = false;
        uint8_t selfTest1 = kSelfTestPassed;
        uint8_t selfTest2 = 0xFF;
    };
    Script m_script;
    // Runs for every packet sent, before the answer.
    std::function<void()> m_onSend;

private:
    void Answer(const Packet& packet) {
        const uint16_t destination = CardPacket::Destination(packet);
        const uint8_t opcode = CardPacket::Opcode(packet);
        const uint8_t subtype = CardPacket::SubType(packet);
        if (m_script.silentCards.count(destination) != 0 ||
            m_script.silentMessages.count(static_cast<uint16_t>(opcode << 8 | subtype)) != 0) {
            return;
        }
        CCardDef* card = destination == kAddrLocalCic ? &m_localCic : TheCardTable().GetCard(destination);
        if (card == nullptr || (destination != kAddrLocalCic && (destination & 0xF000) != 0)) {
            return;
        }
        const int type = destination == kAddrLocalCic ? kCardTypeCic : card->GetCardType();
        const uint16_t source = destination == kAddrLocalCic
                                    ? kAddrLocalCic
                                    : HardwareSource(m_script.logonTypes.count(destination) != 0
                                                         ? m_script.logonTypes[destination]
                                                         : (type == kCardTypeAdc ? kCardTypePic : type),
                                                     destination);
        const uint16_t own = ThePositionState().GetOwnAddress();
        if (opcode == 0x8E && subtype == 0) {
            Post(CardPacketOf(0x8E, 1, {'1', '0', '0', 0, m_script.selfTest1, m_script.selfTest2}, source,
                              own));
        } else if (subtype == 1 && opcode == CInitStrtProcessHndlr::ConfigOpcode(type)) {
            std::array<uint8_t, CardPacket::kMaxPayload> block{};
            const size_t length = card->BuildConfigBlock(block);
            Packet reported(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
            if (m_script.reportOtherBlock && !reported.empty()) {
                reported[0] ^= 0xFF;
            }
            Post(CardPacketOf(opcode, 2, reported, source, own));
        } else if ((subtype == 0 || (subtype == 5 && type == kCardTypeTrTel)) &&
                   opcode == CInitStrtProcessHndlr::ConfigOpcode(type)) {
            // A configuration block, or a telephone line card's setup packet.
            Post(CardPacketOf(opcode, m_script.configLoadAnswer, {}, source, own));
        } else if (opcode == 0x84 && subtype == 2) {
            Post(CardPacketOf(0x84, 3, {}, source, own));
        } else if (opcode == 0x84 && subtype == 0 && packet.size() > 10 && packet[10] == 1) {
            Post(CardPacketOf(0x84, 1, {packet[7], packet[8], packet[9]}, source, own));
        }
    }

    CKelvoThread& m_startUp;
    CRtLocalCicInfo& m_localCic;
};

// A position whose PIC sits at cage 0 slot 2, its start-up handler driven by
// the test on a test clock, and a rack answering for the cards.
class CInitStrtCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThePositionState().SetOwnAddress(kOwn);
        m_pic = AddCardDefinition<CPicInfo>("POS 1", 0, 2);
    }
    // Back to a position with only its own PIC, for the next case of a table.
    void StartOver() {
        m_handler.reset();
        while (m_startUp.NextPacket() != nullptr) {
        }
        m_rack.m_packets.clear();
        m_rack.m_script = {};
        m_services.Clear();
        m_diagnostics.Clear();
        { CPositionRuntimeGuard reset; }
        m_localCic.ResetStatus();
        SetUp();
    }

    // Builds the card table and the handler (after the test added its cards).
    CInitStrtProcessHndlr& Handler() {
        if (!m_handler) {
            TheCardTable().BuildCardTable(&TheCardTable());
            m_startUp.SetTransmitThread(&m_rack);
            CInitStrtServices services;
            services.timing = &m_timing;
            services.display = &m_display;
            services.diagnostics = &m_diagnostics;
            m_localCic.SetCardTable(&TheCardTable());
            services.localCic = &m_localCic;
            services.positionState = &ThePositionState();
            services.lineAssignmentsFile = m_lineAssignmentsFile;
            m_handler = std::make_unique<CInitStrtProcessHndlr>(&m_startUp, services);
        }
        return *m_handler;
    }
    // The own PIC's settings in the built card table (the definition the
    // test added is replaced by its runtime card as the table is built).
    CPodInfo& OwnPod() { return Card<CRtPicInfo>(kOwn).m_podInfo; }
    template <class R>
    R& Card(uint16_t index) {
        auto* card = dynamic_cast<R*>(TheCardTable().GetCard(index));
        EXPECT_NE(card, nullptr);
        return *card;
    }
    // The packets sent to a destination, as hex text.
    std::vector<std::string> SentTo(uint16_t destination) const {
        std::vector<std::string> sent;
        for (const Packet& packet : m_rack.m_packets) {
            if (CardPacket::Destination(packet) == destination) {
                sent.push_back(HexBytes(packet));
            }
        }
        return sent;
    }
    // The sent packets of one opcode and sub-type.
    std::vector<Packet> Sent(uint8_t opcode, uint8_t subtype) const {
        std::vector<Packet> sent;
        for (const Packet& packet : m_rack.m_packets) {
            if (CardPacket::Opcode(packet) == opcode && CardPacket::SubType(packet) == subtype) {
                sent.push_back(packet);
            }
        }
        return sent;
    }
    bool Logged(const std::string& call) const {
        const auto calls = m_services.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // A first initialization by this position, in state 6.
    void InitializeAll() {
        ThePositionState().SetState(PS_INITIALIZING_QEL);
        ThePositionState().SetInitMode(1);
        Handler().InitializeCards();
    }

    CPositionRuntimeGuard m_globals;
    CClockGuard m_clock{100000, 1700000000};
    CRecordingServices m_services;
    CFakeStartUpTiming m_timing{m_clock};
    CFakeInitStatusDisplay m_display;
    CFakeBackgroundDiagnostics m_diagnostics;
    CRtLocalCicInfo m_localCic;
    CKelvoThread m_startUp;
    CCardRack m_rack{m_startUp, m_localCic};
    // The own PIC's definition, until the card table is built.
    CPicInfo* m_pic = nullptr;
    std::filesystem::path m_lineAssignmentsFile;
    std::unique_ptr<CInitStrtProcessHndlr> m_handler;
};

TEST_F(CInitStrtCardsTest, ConfiguresTheOwnPicAndATrcWithTheBytesTheRackExpects) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    CInitStrtProcessHndlr& handler = Handler();
    Card<CRtPicInfo>(kOwn).SetAudioSlots(30, 3, 0, 0);
    Card<CRtTrcInfo>(kTrc).SetAudioSlots(6, 0, 0, 0);
    // The table the audio slot allocation stores for these two cards (its
    // header is written as it goes to each card).
    const Packet table = {0,    0,    0,    0,    0,    0,    0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02,
                          0x40, 0x02, 0x1E, 0x00, 0x50, 0x02, 0x03, 0x00, 0x00, 0x05, 0x06, 0x00};
    std::copy(table.begin(), table.end(), handler.m_audioSlotPackets[0].begin());
    handler.m_nAudioSlotPackets = 1;

    InitializeAll();

    const auto toPic = SentTo(kOwn);
    EXPECT_NE(std::find(toPic.begin(), toPic.end(),
                        "00 02 00 02 84 10 12 00 03 00 00 00 02 40 02 1E 00 50 02 03 00 00 05 06 00"),
              toPic.end());
    const auto toTrc = SentTo(kTrc);
    ASSERT_GE(toTrc.size(), 4U);
    EXPECT_EQ(toTrc[0], "00 05 00 02 8E 00 00");
    EXPECT_EQ(toTrc[1], "00 05 00 02 89 08 00");
    EXPECT_EQ(toTrc[2], "00 05 00 02 81 08 01 00");
    EXPECT_EQ(toTrc[3], "00 05 00 02 84 00 04 06 00 00 00");
    EXPECT_EQ(Card<CRtTrcInfo>(kTrc).GetStartupState(), 5);
    EXPECT_EQ(Card<CRtPicInfo>(kOwn).GetStartupState(), 5);
    EXPECT_EQ(Card<CRtPicInfo>(kOwn).IsSystemMaster(), 1);
    // "This position controls the system" to the own PIC first.
    EXPECT_EQ(HexBytes(m_rack.m_packets.front()), "00 02 00 02 85 08 00");

    m_rack.m_packets.clear();
    handler.PutCardOnLine(Card<CRtTrcInfo>(kTrc), kTrc);
    const auto onLine = SentTo(kTrc);
    ASSERT_GE(onLine.size(), 2U);
    EXPECT_EQ(onLine[0], "00 05 00 02 86 00 02 05 00");
    EXPECT_EQ(onLine[1], "00 05 00 02 82 10 00");
}

TEST_F(CInitStrtCardsTest, PositionCardsGetTheirTablesTimeAndGscSettingBeforeTheirSlots) {
    ThePositionState().SetState(PS_INITIALIZING_QEL);
    CInitStrtProcessHndlr& handler = Handler();
    Card<CRtPicInfo>(kOwn).SetAudioSlots(30, 3, 0, 0);
    handler.m_nAudioSlotPackets = 2;
    for (auto& stored : handler.m_audioSlotPackets) {
        stored[CardPacket::kLengthByte] = 10;
    }
    // The network clock comes from position "POS 1" at 9600 baud (index 5).
    TheCardTable().m_qelInfo.m_nNetclockEnabled = 1;
    TheCardTable().m_qelInfo.m_strNetclockPosition = "POS 1";
    m_clock.SetTime(CTime(2024, 3, 9, 14, 5, 7).GetTime());
    handler.CardConfigured(Card<CRtPicInfo>(kOwn), kOwn);

    const auto sent = SentTo(kOwn);
    ASSERT_EQ(sent.size(), 6U);
    EXPECT_EQ(sent[0].substr(0, 20), "00 02 00 02 84 10 0A");
    EXPECT_EQ(sent[1].substr(0, 20), "00 02 00 02 84 10 0A");
    EXPECT_EQ(sent[2], "00 02 00 02 40 00 06 09 03 18 0E 05 07");
    EXPECT_EQ(sent[3], "00 02 00 02 81 10 01 02");
    EXPECT_EQ(sent[4], "00 02 00 02 9B 00 04 00 02 05 01");
    EXPECT_EQ(sent[5], "00 02 00 02 84 00 04 1E 03 00 00");
}

TEST_F(CInitStrtCardsTest, ACardThatDoesNotAnswerTimesOutAndTheWalkGoesOn) {
    struct Case {
        const char* name;
        uint16_t silentMessage;  // opcode << 8 | sub-type; 0: the card says nothing
        bool otherBlock;         // the card reports a block that differs from its own
        std::string error;
        uint32_t limitMs;
    };
    const Case cases[] = {
        {"logon", 0, false, "R124@5", 1500},
        {"configuration request", 0x8901, false, "R125@5", 1500},
        {"configuration load", 0x8900, true, "R126@5", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        AddCardDefinition<CTrcInfo>("A TRC 5", 0, 5);
        AddCardDefinition<CTrcInfo>("B TRC 6", 0, 6);
        if (c.silentMessage == 0) {
            m_rack.m_script.silentCards.insert(kTrc);
        } else {
            m_rack.m_script.silentMessages.insert(c.silentMessage);
        }
        m_rack.m_script.reportOtherBlock = c.otherBlock;
        Handler();
        // The clock at every error raised.
        std::vector<uint32_t> ticks;
        m_services.SetProbe([&] { ticks.push_back(m_clock.Ticks()); });

        InitializeAll();
        m_services.SetProbe(nullptr);

        const auto calls = m_services.Calls();
        const auto raised = std::find(calls.begin(), calls.end(), c.error);
        ASSERT_NE(raised, calls.end());
        EXPECT_EQ(std::count(calls.begin(), calls.end(), c.error), 1);
        const CRtTrcInfo& trc = Card<CRtTrcInfo>(kTrc);
        EXPECT_EQ(trc.GetCardState(), CRtCardDef::kCardNotResponding);
        // Raised once the time had passed since the card's last message, and
        // without sleeping through much more.
        const uint32_t waited = ticks[static_cast<size_t>(raised - calls.begin())] - trc.GetLastMessageTime();
        EXPECT_GT(waited, c.limitMs);
        EXPECT_LE(waited, c.limitMs + 50);
        // The next card was started all the same.
        const auto toNext = SentTo(6);
        ASSERT_FALSE(toNext.empty());
        EXPECT_EQ(toNext[0], "00 06 00 02 8E 00 00");
    }
}

TEST_F(CInitStrtCardsTest, ALogonReplyIsCheckedAgainstTheCardsDefinition) {
    struct Case {
        const char* name;
        uint16_t card;
        std::function<void(CCardRack::Script&)> script;
        const char* error;  // raised at the card, or null for none
        int32_t cardState;
        int32_t startupState;
    };
    const Case cases[] = {
        {"a TRC answering as a TRI", kTrc, [](auto& s) { s.logonTypes[kTrc] = kCardTypeTri; }, "R136@5", 2,
         1},
        {"a TRC answering with no known id", kTrc, [](auto& s) { s.logonTypes[kTrc] = 0; }, "R136@5", 2, 1},
        {"an ADC answering as a PIC", 7, [](auto& s) { s.logonTypes[7] = kCardTypePic; }, nullptr, 0, 5},
        {"a self-test fault", kTrc, [](auto& s) { s.selfTest1 = 0x13; }, "R104@5", 2, 1},
        {"a refused configuration", kTrc,
         [](auto& s) {
             s.reportOtherBlock = true;
             s.configLoadAnswer = 4;
         },
         "R127@5", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
        AddCardDefinition<CAdcInfo>("ADC 7", 0, 7);
        c.script(m_rack.m_script);

        InitializeAll();

        const CCardDef& card = *TheCardTable().GetCard(c.card);
        if (c.error != nullptr) {
            EXPECT_TRUE(Logged(c.error)) << c.error;
        }
        EXPECT_FALSE(Logged("R136@7"));
        EXPECT_EQ(card.GetCardState(), c.cardState);
        EXPECT_EQ(card.GetStartupState(), c.startupState);
        // The status of the reply is kept, whatever came of it.
        EXPECT_EQ(card.GetSoftwareRevision(), c.cardState == 1 ? "   " : "100");
    }
}

TEST_F(CInitStrtCardsTest, AnAdcGetsItsChannelsOnlyWhenBothAreConfigured) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    AddCardDefinition<CTriInfo>("TRI 6", 0, 6);
    auto* adc = AddCardDefinition<CAdcInfo>("ADC 7", 0, 7);
    adc->m_strSelectLoggingOutput = "TRC 5";
    adc->m_strUnselectLoggingOutput = "TRI 6";
    ThePositionState().SetState(PS_INITIALIZING_QEL);
    CInitStrtProcessHndlr& handler = Handler();

    handler.CardConfigured(*TheCardTable().GetCard(7), 7);
    // Both present (the unselect channel first), then the TRC's and the
    // TRI's keys with their hardware ids.
    const auto settings = Sent(0x8D, 0);
    ASSERT_EQ(settings.size(), 1U);
    EXPECT_EQ(HexBytes(settings[0]), "00 07 00 02 8D 00 06 01 01 10 05 20 06");

    StartOver();
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    AddCardDefinition<CAdcInfo>("ADC 7", 0, 7)->m_strSelectLoggingOutput = "TRC 5";
    Handler().CardConfigured(*TheCardTable().GetCard(7), 7);
    EXPECT_TRUE(Sent(0x8D, 0).empty());
    EXPECT_TRUE(Logged("R137@7"));
}

TEST_F(CInitStrtCardsTest, ThePacketsSenderDecidesWhatActsOnIt) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    AddCardDefinition<CAdcInfo>("ADC 7", 0, 7);
    CInitStrtProcessHndlr& handler = Handler();
    struct Case {
        Packet packet;
        std::vector<std::string> calls;
    };
    // A packet whose length claims bytes it does not hold: cut after its
    // header, or with the length field's high bits set in the sub-type byte.
    const auto cut = [](Packet packet) {
        packet.resize(CardPacket::kHeaderSize);
        return packet;
    };
    const auto longLength = [](Packet packet) {
        packet[5] |= 0x07;
        return packet;
    };
    const Case cases[] = {
        // Unknown senders: no card at the index, beyond the card indexes,
        // the own position's address itself.
        {CardPacketOf(0x8E, 1, {}, 0x0009, kOwn), {"R135@9"}},
        {CardPacketOf(0x8E, 1, {}, 0x0123, kOwn), {"R135@291"}},
        {CardPacketOf(0x89, 1, {}, 0xFFFD, kOwn), {"R135@65533"}},
        // The ADC's loop test: passed, failed.
        {CardPacketOf(0x8D, 1, {1}, 0x3007, kOwn), {}},
        {CardPacketOf(0x8D, 1, {0}, 0x3007, kOwn), {"R138@7"}},
        // ALI controller addresses from a QTI, the first byte highest.
        {CardPacketOf(0x9E, 2, {0x01, 0x02, 0x03, 0x04}, 0x0005, kOwn), {"P32923:16909060"}},
        // Too short to carry them: nothing.
        {CardPacketOf(0x9E, 2, {0x01, 0x02}, 0x0005, kOwn), {}},
        // Not a start-up message.
        {CardPacketOf(0x77, 0, {}, 0x0005, kOwn), {}},
        // Payloads the packet does not hold are never read.
        {cut(CardPacketOf(0x8D, 1, {0}, 0x3007, kOwn)), {}},
        {longLength(CardPacketOf(0x8D, 1, {}, 0x3007, kOwn)), {}},
        {cut(CardPacketOf(0x9E, 2, {0x01, 0x02, 0x03, 0x04}, 0x0005, kOwn)), {}},
        {longLength(CardPacketOf(0x9E, 2, {}, 0x0005, kOwn)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexBytes(c.packet));
        m_services.Clear();
        handler.DispatchInitPacket(c.packet);
        EXPECT_EQ(m_services.Calls(), c.calls);
    }
    EXPECT_EQ(Card<CRtAdcInfo>(7).IsAvailable(), 0);

    // Another position tells the audio slots of a card; one that holds
    // fewer than three slot bytes changes nothing.
    handler.DispatchInitPacket(longLength(CardPacketOf(0x84, 1, {7}, 0x1005, kOwn)));
    EXPECT_EQ(Card<CRtTrcInfo>(kTrc).GetAudioSlot(0), 0);
    handler.DispatchInitPacket(CardPacketOf(0x84, 1, {9, 10, 11}, 0x1005, kOwn));
    EXPECT_EQ(Card<CRtTrcInfo>(kTrc).GetAudioSlot(0), 9);
    // The local CIC's reply reaches the local CIC definition whatever its id bits.
    handler.DispatchInitPacket(CardPacketOf(0x8B, 4, {}, 0x4FFE, kOwn));
    EXPECT_TRUE(Logged("R127@65534"));
    EXPECT_EQ(m_localCic.GetCardState(), 2);
}

TEST_F(CInitStrtCardsTest, ChannelSettingsGoToTheOwnPicWithTheirSpeakerCodes) {
    struct Case {
        int32_t setting;
        bool overrideMissing;
        int16_t speakerControl;
        const char* expected;  // the 0x53 packet, or null for none
    };
    const Case cases[] = {
        {1, false, CSpkrOptionData::kControlScreen, "FF FD 00 02 53 00 03 00 05 15"},
        {10, false, CSpkrOptionData::kControlScreen, "FF FD 00 02 53 00 03 00 05 0C"},
        {0, false, CSpkrOptionData::kControlScreen, "FF FD 00 02 53 00 03 00 05 00"},
        {11, false, CSpkrOptionData::kControlScreen, "FF FD 00 02 53 00 03 00 05 00"},
        // The position leaves a channel on its default speaker when that
        // speaker has no control.
        {4, true, CSpkrOptionData::kControlNone, nullptr},
        {4, true, CSpkrOptionData::kControlScreen, "FF FD 00 02 53 00 03 00 05 12"},
        {4, false, CSpkrOptionData::kControlNone, "FF FD 00 02 53 00 03 00 05 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + (c.overrideMissing ? " override" : ""));
        StartOver();
        AddCardDefinition<CTrcInfo>("TRC 5", 0, 5)->m_nDefaultSpeaker = c.setting;
        CInitStrtProcessHndlr& handler = Handler();
        CPodInfo& pod = OwnPod();
        pod.m_nOverrideChannelDefaultSpeaker = c.overrideMissing ? 1 : 0;
        pod.GetSpkrOption(3 + c.setting)->m_nControl = c.speakerControl;
        handler.SendChannelSettings(&pod);

        const auto sent = Sent(0x53, 0);
        if (c.expected == nullptr) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(HexBytes(sent[0]), c.expected);
        }
        // Without a volume the channel gets no volume or selection.
        EXPECT_TRUE(Sent(0x51, 0).empty());
    }
}

TEST_F(CInitStrtCardsTest, SelectedChannelsPlayAtFullVolumeAndTheFirstIsMarked) {
    AddCardDefinition<CTrcInfo>("A TRC 5", 0, 5);
    AddCardDefinition<CTriInfo>("B TRI 6", 0, 6);
    AddCardDefinition<CTrcTelInfo>("C TEL 8", 0, 8);
    CInitStrtProcessHndlr& handler = Handler();
    Card<CRtTrcInfo>(kTrc).SetVolumeLevel(8);
    Card<CRtTrcInfo>(kTrc).SetSelected(1);
    // Receiver 2 of the TRI is heard, not selected; receiver 3 is selected.
    Card<CRtTriInfo>(6).SetVolumeLevel(1, 6);
    Card<CRtTriInfo>(6).SetVolumeLevel(2, 4);
    Card<CRtTriInfo>(6).SetSelected(2, 1);

    handler.SendChannelSettings(&OwnPod());

    std::vector<std::string> volumes;
    for (const Packet& packet : Sent(0x51, 0)) {
        volumes.push_back(HexBytes(packet));
    }
    EXPECT_EQ(volumes, (std::vector<std::string>{
                           "FF FD 00 02 51 00 04 00 05 0F 01",
                           "FF FD 00 02 51 00 04 20 06 06 00",
                           "FF FD 00 02 51 00 04 30 06 0F 01",
                           // The telephone line: level 0, not selected.
                           "FF FD 00 02 51 00 04 00 08 00 00",
                       }));
    std::vector<std::string> selections;
    for (const Packet& packet : Sent(0x48, 0)) {
        selections.push_back(HexBytes(packet));
    }
    EXPECT_EQ(selections,
              (std::vector<std::string>{"FF FD 00 02 48 00 03 00 05 02", "FF FD 00 02 48 00 03 30 06 03"}));
    // A speaker for the TRC, each TRI receiver and the line.
    EXPECT_EQ(Sent(0x53, 0).size(), 5U);
}

TEST_F(CInitStrtCardsTest, TheDamMaskNamesTheSpeakersOnPresentDams) {
    CInitStrtProcessHndlr& handler = Handler();
    CPodInfo& pod = OwnPod();
    for (auto& [key, speaker] : pod.m_speakers) {
        speaker->m_nControl = CSpkrOptionData::kControlNone;
    }
    pod.GetSpkrOption(0)->m_nControl = 2;   // DAM 1, first input: bit 15
    pod.GetSpkrOption(4)->m_nControl = 7;   // DAM 2, second input: bit 10
    pod.GetSpkrOption(5)->m_nControl = 13;  // DAM 3, fourth input: bit 4
    pod.GetSpkrOption(14)->m_nControl = 3;  // beyond speaker 13: not counted
    // The CIC reports DAM 1 and DAM 3, not DAM 2.
    m_localCic.TakeStatus(CardPacketOf(0x8E, 1, {'1', '0', '0', 0, kSelfTestPassed, 0xA0}, kAddrLocalCic));

    handler.SendDamMask(&pod);
    const auto sent = Sent(0x58, 0);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(HexBytes(sent[0]), "FF FE 00 02 58 00 02 80 10");

    // No speaker on a present DAM: nothing is sent.
    m_rack.m_packets.clear();
    pod.GetSpkrOption(0)->m_nControl = 6;
    pod.GetSpkrOption(5)->m_nControl = CSpkrOptionData::kControlNone;
    handler.SendDamMask(&pod);
    EXPECT_TRUE(Sent(0x58, 0).empty());
}

TEST_F(CInitStrtCardsTest, CompletingTheLocalInitializationSetsUpTheCicAndAnnouncesThePosition) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5)->m_nDefaultSpeaker = 1;
    m_pic->m_podInfo.m_nSelectRecorderEnabled = 1;
    m_pic->m_podInfo.m_fSelectRecorderVoxLevel = -15.0F;
    m_pic->m_podInfo.m_fSelectRecorderStopDelay = 3.0F;
    m_pic->m_podInfo.m_nPttRelayEnable = 1;
    m_pic->m_podInfo.m_nPttRelay = 2;
    CInitStrtProcessHndlr& handler = Handler();
    ThePositionState().SetState(PS_COMPLETING_LOCAL_INIT);
    ThePositionState().SetScp();
    Card<CRtPicInfo>(kOwn).SetAssignment(1, 3, 0x0002, 0x0005);
    // The CIC logged on with a good serial EEPROM.
    m_localCic.TakeStatus(CardPacketOf(0x8E, 1, {'1', '0', '0', 0, kSelfTestPassed, 0xFF}, kAddrLocalCic));

    EXPECT_EQ(handler.CompleteLocalInit(), PS_RUNNING);

    std::vector<std::string> sent;
    for (const Packet& packet : m_rack.m_packets) {
        sent.push_back(HexBytes(packet));
    }
    const std::vector<std::string> expected = {
        "FF FE FF FE 8B 08 00",
        // The CIC's block matches: on line.
        "FF FE 00 02 86 00 02 FE FF",
        "FF FE 00 02 82 10 00",
        "FF FD 00 02 53 00 03 00 05 15",
        "80 00 00 02 99 00 0E 01 00 02 00 03 00 05 00 01 00 00 00 00 00",
        "FF FE 00 02 86 00 02 FE FF",
        "FF FE 00 02 82 10 00",
        "FF FE 00 02 8B 28 05 01 88 03 00 08",
        "FF FE 00 02 8B 30 04 01 02 00 00",
        "80 00 00 02 82 18 00",
        // The configured SCP takes its role over.
        "80 00 00 02 88 08 00",
    };
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(m_localCic.GetStartupState(), 5);
    EXPECT_EQ(ThePositionState().m_nScpActive.load(), 1);
}

TEST_F(CInitStrtCardsTest, ALocalCicThatDoesNotAnswerEndsInDemoMode) {
    CInitStrtProcessHndlr& handler = Handler();
    ThePositionState().SetState(PS_COMPLETING_LOCAL_INIT);
    m_rack.m_script.silentCards.insert(kAddrLocalCic);

    EXPECT_EQ(handler.CompleteLocalInit(), PS_DEMO_MODE);
    EXPECT_TRUE(Logged("R125@65534"));
    EXPECT_TRUE(Sent(0x82, 3).empty());
}

TEST_F(CInitStrtCardsTest, ACardThatResetIsStartedAgainWhileRunning) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    AddCardDefinition<CPicInfo>("POS 3", 0, 3);
    CInitStrtProcessHndlr& handler = Handler();
    // This position controls the running system; its own PIC is on line.
    ThePositionState().SetState(PS_RUNNING);
    ThePositionState().SetInitMode(2);
    ThePositionState().SetTemporaryScp();
    Card<CRtPicInfo>(kOwn).SetInService(1);
    Card<CRtPicInfo>(kOwn).SetStartupState(5);
    Card<CRtTrcInfo>(kTrc).SetCardState(CRtCardDef::kCardReset);
    Card<CRtTrcInfo>(kTrc).SetAudioSlots(6, 0, 0, 0);
    // Position 3 logged on again and asks to be initialized; it serves the
    // CAD interface.
    Card<CRtPicInfo>(3).SetReady(1);
    TheCardTable().m_qelInfo.m_nCadEnabled = 1;
    TheCardTable().m_qelInfo.m_strCadPosition = "POS 3";

    handler.InitializeCards();

    const auto toTrc = SentTo(kTrc);
    const std::vector<std::string> expectedTrc = {
        "00 05 00 02 8E 00 00",    "00 05 00 02 89 08 00",
        "00 05 00 02 81 08 01 00", "00 05 00 02 84 00 04 06 00 00 01",
        "00 05 00 02 42 00 00",    "00 05 00 02 86 00 02 05 00",
        "00 05 00 02 82 10 00",
    };
    EXPECT_EQ(toTrc, expectedTrc);
    const auto revisions = Sent(0x94, 1);
    ASSERT_FALSE(revisions.empty());
    EXPECT_EQ(HexBytes(revisions.back()), "80 00 00 02 94 08 07 01 05 00 31 30 30 00");
    EXPECT_EQ(Card<CRtTrcInfo>(kTrc).GetInService(), 1);
    EXPECT_TRUE(handler.AllCardsStarted());

    const auto calls = m_services.Calls();
    const auto at = [&calls](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    // The card's errors go, 502 marks it while it starts, and it is announced ready.
    EXPECT_LT(at("L!@5"), at("R502@5"));
    EXPECT_LT(at("R502@5"), at("P32834:5"));
    EXPECT_LT(at("P32834:5"), at("C502@5"));
    EXPECT_LT(at("C502@5"), static_cast<std::ptrdiff_t>(calls.size()));
    // The other position is on line again, told to the supervision, and
    // initialized.
    EXPECT_LT(at("R501@3"), at("P32924:3"));
    EXPECT_LT(at("P32924:3"), static_cast<std::ptrdiff_t>(calls.size()));
    const auto diagnostics = m_diagnostics.Calls();
    EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), "ready:3"), diagnostics.end());
    const auto cadBaudRate = Sent(0x8C, 5);
    ASSERT_EQ(cadBaudRate.size(), 1U);
    EXPECT_EQ(HexBytes(cadBaudRate[0]), "00 03 00 02 8C 28 01 05");
}

TEST_F(CInitStrtCardsTest, AStandbyCardIsAnnouncedAsStandby) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    CInitStrtProcessHndlr& handler = Handler();
    Card<CRtTrcInfo>(kTrc).SetStandby(1);
    ThePositionState().SetInitMode(2);

    handler.PutCardOnLine(Card<CRtTrcInfo>(kTrc), kTrc);

    std::vector<std::string> sent;
    for (const Packet& packet : m_rack.m_packets) {
        sent.push_back(HexBytes(packet));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"00 05 00 02 86 08 02 05 00", "80 00 00 02 86 08 02 05 00",
                                              "00 05 00 02 82 10 00"}));
}

TEST_F(CInitStrtCardsTest, TheControllingPositionBroadcastsTheLineAssignmentsOfItsGroup) {
    // lassign.set: 64 records; record 5 assigns channel 9 to position 2.
    CTempDir folder;
    m_lineAssignmentsFile = folder / "lassign.set";
    std::vector<char> bytes(64 * 12);
    for (int n = 0; n < 64; ++n) {
        bytes[static_cast<size_t>(n) * 12 + 2] = static_cast<char>(n);
    }
    const std::vector<char> record5 = {2, 0, 5, 0, 9, 0, 1, 0, 0, 0, 0, 0};
    std::copy(record5.begin(), record5.end(), bytes.begin() + 5 * 12);
    std::ofstream(m_lineAssignmentsFile, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    m_localCic.TakeStatus(CardPacketOf(0x8E, 1, {'1', '0', '0', 0, kSelfTestPassed, 0xFF}, kAddrLocalCic));

    for (const bool controlling : {false, true}) {
        SCOPED_TRACE(controlling ? "controlling" : "initialized by another");
        m_rack.m_packets.clear();
        ThePositionState().SetState(PS_COMPLETING_LOCAL_INIT);
        if (controlling) {
            ThePositionState().SetTemporaryScp();
        }
        EXPECT_EQ(Handler().CompleteLocalInit(), PS_RUNNING);
        std::vector<std::string> assignments;
        for (const Packet& packet : Sent(0x99, 0)) {
            assignments.push_back(HexBytes(packet));
        }
        EXPECT_EQ(assignments, controlling
                                   ? std::vector<std::string>{"80 00 00 02 99 00 0E 01 00 02 00 05 00 09 00 "
                                                              "01 00 00 00 00 00"}
                                   : std::vector<std::string>{});
    }
}

TEST_F(CInitStrtCardsTest, TelephoneCardsTakeOneSetupPacketInPlaceOfTheConfigurationExchange) {
    AddCardDefinition<CTrcTelInfo>("TEL 8", 0, 8);
    AddCardDefinition<CQplInfo>("QPL 9", 0, 9);
    AddCardDefinition<CQtiInfo>("QTI 10", 0, 10);
    Handler();
    Card<CRtQplInfo>(9).SetAudioSlots(11, 12, 13, 14);

    InitializeAll();

    struct Expected {
        uint16_t card;
        uint8_t setupOpcode;
        uint8_t setupSubtype;
    };
    for (const Expected& e : {Expected{8, 0x89, 5}, Expected{9, 0x9C, 0}, Expected{10, 0x9E, 0}}) {
        SCOPED_TRACE(e.card);
        const CCardDef& card = *TheCardTable().GetCard(e.card);
        EXPECT_EQ(card.GetStartupState(), 5);
        EXPECT_EQ(card.GetCardState(), 0);
        std::vector<Packet> toCard;
        for (const Packet& packet : m_rack.m_packets) {
            if (CardPacket::Destination(packet) == e.card) {
                toCard.push_back(packet);
            }
        }
        // The logon, the setup packet (no configuration request), the slots.
        ASSERT_EQ(toCard.size(), 3U);
        EXPECT_EQ(CardPacket::Opcode(toCard[0]), 0x8E);
        EXPECT_EQ(CardPacket::Opcode(toCard[1]), e.setupOpcode);
        EXPECT_EQ(CardPacket::SubType(toCard[1]), e.setupSubtype);
        EXPECT_EQ(CardPacket::Opcode(toCard[2]), 0x84);
    }
    // A four-line card gets all four slots.
    EXPECT_EQ(SentTo(9).back(), "00 09 00 02 84 20 04 0B 0C 0D 0E");
}

TEST_F(CInitStrtCardsTest, AStreamOfAcceptedConfigurationsDoesNotNestWithoutBound) {
    CInitStrtProcessHndlr& handler = Handler();
    ThePositionState().SetState(PS_INITIALIZING_QEL);
    handler.m_nAudioSlotPackets = 1;
    handler.m_audioSlotPackets[0][CardPacket::kLengthByte] = 6;
    // The PIC never takes a table, and says "configured" over and over.
    m_rack.m_script.silentMessages.insert(0x8402);
    const Packet accepted = CardPacketOf(0x8C, 1, {}, 0x3002, kOwn);
    constexpr int kFlood = 300;
    for (int i = 0; i < kFlood; ++i) {
        ASSERT_TRUE(m_startUp.PostPacket(accepted));
    }
    int deepest = 0;
    m_rack.m_onSend = [&] { deepest = std::max(deepest, handler.m_nReplyWaits); };

    handler.DispatchInitPacket(accepted);

    EXPECT_LE(deepest, CInitStrtProcessHndlr::kMaxNestedReplyWaits);
    EXPECT_TRUE(m_startUp.InboundQueue().IsEmpty());
    // Every one was handled all the same.
    EXPECT_EQ(Sent(0x40, 0).size(), static_cast<size_t>(kFlood + 1));
    EXPECT_EQ(handler.m_nReplyWaits, 0);
}

TEST_F(CInitStrtCardsTest, ACardWithABadEepromIsLoadedEvenWhenItsBlockMatches) {
    AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
    Handler();
    // Self-test byte 1 without the serial EEPROM bit: error 105, no fault.
    m_rack.m_script.selfTest1 = 0x0F;

    InitializeAll();

    EXPECT_TRUE(Logged("R105@5"));
    const auto loads = Sent(0x89, 0);
    ASSERT_EQ(loads.size(), 1U);
    EXPECT_EQ(CardPacket::Length(loads[0]), CRtTrcInfo::kConfigBlockSize);
    EXPECT_EQ(Card<CRtTrcInfo>(kTrc).GetStartupState(), 5);
}

TEST_F(CInitStrtCardsTest, TheUsbModuleIsSentItsBlockInPlaceOfARequest) {
    CInitStrtProcessHndlr& handler = Handler();
    ThePositionState().SetState(PS_COMPLETING_LOCAL_INIT);
    m_localCic.SetCam(1);
    std::array<uint8_t, CardPacket::kMaxPayload> block{};
    const size_t length = m_localCic.BuildConfigBlock(block);
    ASSERT_EQ(length, CRtLocalCicInfo::kConfigBlockSize);

    EXPECT_EQ(handler.CompleteLocalInit(), PS_RUNNING);

    ASSERT_FALSE(m_rack.m_packets.empty());
    const Packet& first = m_rack.m_packets.front();
    EXPECT_EQ(HexBytes(Packet(first.begin(), first.begin() + 7)), "FF FE 00 02 8B 00 17");
    EXPECT_TRUE(
        std::equal(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length), first.begin() + 7));
    EXPECT_TRUE(Sent(0x8B, 1).empty());
    EXPECT_EQ(m_localCic.GetStartupState(), 5);
}

TEST_F(CInitStrtCardsTest, ExitEndsTheWaitForASilentCard) {
    AddCardDefinition<CTrcInfo>("A TRC 5", 0, 5);
    AddCardDefinition<CTrcInfo>("B TRC 6", 0, 6);
    Handler();
    m_rack.m_script.silentCards.insert(kTrc);
    // "Exit" pressed 300 ms into the wait for the TRC's logon.
    const uint32_t start = m_clock.Ticks() + 200;
    m_timing.SetOnAdvance([&](uint32_t now) {
        if (now - start >= 300) {
            ThePositionState().SetState(PS_EXIT_REQUESTED);
        }
    });

    InitializeAll();

    EXPECT_LT(m_clock.Ticks() - start, 400U);
    EXPECT_FALSE(Logged("R124@5"));
    EXPECT_TRUE(SentTo(6).empty());
}

}  // namespace
