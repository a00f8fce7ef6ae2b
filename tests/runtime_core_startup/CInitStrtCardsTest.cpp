#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CardPacket.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/CKelvoThread.h"
#include "runtime/core/CPositionState.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CFakeBackgroundDiagnostics.h"
#include "tests/support/CFakeInitStatusDisplay.h"
#include "tests/support/CFakeStartUpTiming.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRuntimeGlobalsGuard.h"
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
    explicit CCardRack(CKelvoThread& startUpThread) : m_startUp(startUpThread) {}

    int SendPacket(std::span<const uint8_t> packet, int code) override {
        CCapturingTxThread::SendPacket(packet, code);
        Answer(Packet(packet.begin(), packet.end()));
        return 1;
    }

    void Post(const Packet& packet) { m_startUp.PostPacket(packet); }

    // What a card answers to a message (opcode << 8 | sub-type) sent to it;
    // nothing for a silent card or message.
    std::set<uint16_t> m_silentCards;
    std::set<uint16_t> m_silentMessages;
    // The answer a card gives to its configuration load (sub-type 1 accepted).
    uint8_t m_configLoadAnswer = 1;
    // The source hardware id of a card's logon reply, by card index, when it
    // is not its own type's.
    std::map<uint16_t, int> m_logonTypes;
    // The card's configuration block reported as differing from its own.
    bool m_reportOtherBlock = false;
    uint8_t m_selfTest2 = 0xFF;

private:
    void Answer(const Packet& packet) {
        const uint16_t destination = CardPacket::Destination(packet);
        const uint8_t opcode = CardPacket::Opcode(packet);
        const uint8_t subtype = CardPacket::SubType(packet);
        if (m_silentCards.count(destination) != 0 || m_silentMessages.count(opcode << 8 | subtype) != 0) {
            return;
        }
        CCardDef* card =
            destination == kAddrLocalCic ? &TheLocalCicInfo() : TheCardTable().GetCard(destination);
        if (card == nullptr || (destination & 0xF000) != 0) {
            return;
        }
        const int type = destination == kAddrLocalCic ? kCardTypeCic : card->GetCardType();
        const uint16_t source = destination == kAddrLocalCic
                                    ? kAddrLocalCic
                                    : HardwareSource(m_logonTypes.count(destination) != 0
                                                         ? m_logonTypes[destination]
                                                         : (type == kCardTypeAdc ? kCardTypePic : type),
                                                     destination);
        const uint16_t own = ThePositionState().GetOwnAddress();
        if (opcode == 0x8E && subtype == 0) {
            Post(CardPacketOf(0x8E, 1, {'1', '0', '0', 0, kSelfTestPassed, m_selfTest2}, source, own));
        } else if (subtype == 1 && opcode == CInitStrtProcessHndlr::ConfigOpcode(type)) {
            std::array<uint8_t, CardPacket::kMaxPayload> block{};
            const size_t length = card->BuildConfigBlock(block);
            Packet reported(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
            if (m_reportOtherBlock && !reported.empty()) {
                reported[0] ^= 0xFF;
            }
            Post(CardPacketOf(opcode, 2, reported, source, own));
        } else if (subtype == 0 && opcode == CInitStrtProcessHndlr::ConfigOpcode(type)) {
            Post(CardPacketOf(opcode, m_configLoadAnswer, {}, source, own));
        } else if (opcode == 0x84 && subtype == 2) {
            Post(CardPacketOf(0x84, 3, {}, source, own));
        } else if (opcode == 0x84 && subtype == 0 && packet.size() > 10 && packet[10] == 1) {
            Post(CardPacketOf(0x84, 1, {packet[7], packet[8], packet[9]}, source, own));
        }
    }

    CKelvoThread& m_startUp;
};

// A position whose PIC sits at cage 0 slot 2, its start-up handler driven by
// the test on a test clock, and a rack answering for the cards.
class CInitStrtCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThePositionState().SetOwnAddress(kOwn);
        m_pic = AddCardDefinition<CPicInfo>("POS 1", 0, 2);
    }
    // Drops what the rack answered and the test did not take.
    void DrainInbound() {
        while (m_startUp.NextPacket() != nullptr) {
        }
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
            services.localCic = &m_localCic;
            m_handler = std::make_unique<CInitStrtProcessHndlr>(&m_startUp, services);
        }
        return *m_handler;
    }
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

    CRuntimeGlobalsGuard m_globals;
    CClockGuard m_clock{100000, 1700000000};
    CRecordingServices m_services;
    CFakeStartUpTiming m_timing{m_clock};
    CFakeInitStatusDisplay m_display;
    CFakeBackgroundDiagnostics m_diagnostics;
    CRtLocalCicInfo m_localCic;
    CKelvoThread m_startUp;
    CCardRack m_rack{m_startUp};
    CPicInfo* m_pic = nullptr;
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
    m_clock.SetTime(CTime(2024, 3, 9, 14, 5, 7).GetTime());
    handler.CardConfigured(Card<CRtPicInfo>(kOwn), kOwn);

    const auto sent = SentTo(kOwn);
    ASSERT_EQ(sent.size(), 5U);
    EXPECT_EQ(sent[0].substr(0, 20), "00 02 00 02 84 10 0A");
    EXPECT_EQ(sent[1].substr(0, 20), "00 02 00 02 84 10 0A");
    EXPECT_EQ(sent[2], "00 02 00 02 40 00 06 09 03 18 0E 05 07");
    EXPECT_EQ(sent[3], "00 02 00 02 81 10 01 02");
    EXPECT_EQ(sent[4], "00 02 00 02 84 00 04 1E 03 00 00");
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
        CRuntimeGlobalsGuard globals;
        m_handler.reset();
        DrainInbound();
        m_rack.m_packets.clear();
        m_services.Clear();
        ThePositionState().SetOwnAddress(kOwn);
        AddCardDefinition<CPicInfo>("POS 1", 0, 2);
        AddCardDefinition<CTrcInfo>("A TRC 5", 0, 5);
        AddCardDefinition<CTrcInfo>("B TRC 6", 0, 6);
        m_rack.m_silentCards.clear();
        m_rack.m_silentMessages.clear();
        if (c.silentMessage == 0) {
            m_rack.m_silentCards.insert(kTrc);
        } else {
            m_rack.m_silentMessages.insert(c.silentMessage);
        }
        m_rack.m_reportOtherBlock = c.otherBlock;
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

}  // namespace
