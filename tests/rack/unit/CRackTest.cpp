#include "tests/rack/sim/CRack.h"

#include <gtest/gtest.h>

#include <fstream>

#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelInfo.h"
#include "tests/rack/sim/CRackTranscript.h"
#include "tests/support/CTempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct CSent {
    int m_nPosition;
    Bytes m_packet;
};

// A rack of one card of every driven type in cage 0 and two positions: the
// PICs at 0:2 ("POS A") and 0:3 ("POS B").
class RackTest : public ::testing::Test {
protected:
    RackTest() {
        Add("POS A", 2, 2);
        Add("POS B", 2, 3);
        Add("FIRE", 1, 5);
        Add("NORTH", 3, 6);
        Add("DIST", 5, 7);
        Add("PHONE", 8, 8);
        Add("LINES", 9, 9);
        Add("TRUNKS", 10, 10);
        m_pRack = std::make_unique<CRack>(m_info);
        m_nA = m_pRack->AddPosition(2);
        m_nB = m_pRack->AddPosition(3);
        m_pRack->SetSender([this](int position, std::span<const uint8_t> packet) {
            m_sent.push_back({position, Bytes(packet.begin(), packet.end())});
        });
    }

    void Add(const char* name, int type, uint16_t slot) {
        auto card = std::make_unique<CCardDef>(type);
        card->m_card.m_nCardType = type;
        card->m_card.m_wCage = 0;
        card->m_card.m_wSlot = slot;
        m_info.SetCard(name, std::move(card));
    }

    // Sends a packet from a position and returns what the rack sent back.
    std::vector<CSent> From(int position, const Bytes& packet) {
        m_sent.clear();
        m_pRack->FromPosition(position, packet);
        return m_sent;
    }

    void Run(const char* line) {
        std::string error;
        ASSERT_TRUE(m_pRack->RunLine(line, &error)) << line << ": " << error;
    }

    CQelInfo m_info;
    std::unique_ptr<CRack> m_pRack;
    int m_nA = 0;
    int m_nB = 0;
    std::vector<CSent> m_sent;
};

TEST_F(RackTest, LogonRepliesCarryTheHardwareIdOfEachCardType) {
    struct Case {
        uint16_t destination;
        uint16_t source;  // of the reply
        size_t payload;
    };
    const Case cases[] = {
        {0xFFFE, 0xFFFE, 6},  // the position's own CIC
        {0xFFFD, 0x3002, 6},  // its own PIC
        {0x0003, 0x3003, 6},  // another position's PIC, as a card
        {0x0005, 0x1005, 6},  // TRC
        {0x0006, 0x2006, 6},  // TRI
        {0x0007, 0x3007, 6},  // an audio distribution card answers with the PIC's id
        {0x0008, 0x5008, 6},  // TR-TEL
        {0x0009, 0x8009, 9},  // QPL, with its own three test bytes
        {0x000A, 0x900A, 9},  // QTI
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const uint16_t asker = c.destination >= 0xFFFD ? c.destination : 0x0002;
        const auto sent = From(m_nA, {uint8_t(c.destination >> 8), uint8_t(c.destination),
                                      uint8_t(asker >> 8), uint8_t(asker), 0x8E, 0x00, 0x00});
        ASSERT_EQ(sent.size(), 1u);
        const Bytes& reply = sent[0].m_packet;
        EXPECT_EQ(sent[0].m_nPosition, m_nA);
        ASSERT_EQ(reply.size(), 7 + c.payload);
        EXPECT_EQ((reply[0] << 8) | reply[1], asker);
        EXPECT_EQ((reply[2] << 8) | reply[3], c.source);
        EXPECT_EQ(reply[4], 0x8E);
        EXPECT_EQ(reply[5], 0x08);
        EXPECT_EQ(reply[6], c.payload);
        EXPECT_EQ(reply[11], 0x1F) << "self-test byte 1: every test passed";
    }
    // An empty slot is silent.
    EXPECT_TRUE(From(m_nA, {0x00, 0x0B, 0x00, 0x02, 0x8E, 0x00, 0x00}).empty());
}

TEST_F(RackTest, ConfigurationIsRequestedLoadedAndKept) {
    // TRC: a fresh card holds no block; a loaded one reports it back.
    auto sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x89, 0x08, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x10, 0x05, 0x89, 0x10, 0x00}));
    sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x89, 0x00, 0x03, 0xAA, 0xBB, 0xCC});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x10, 0x05, 0x89, 0x08, 0x00}));
    sent = From(m_nB, {0x00, 0x05, 0x00, 0x03, 0x89, 0x08, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_nPosition, m_nB);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x03, 0x10, 0x05, 0x89, 0x10, 0x03, 0xAA, 0xBB, 0xCC}));

    // The setup packets of the telephone cards are accepted with sub-type 1.
    struct Case {
        Bytes setup;
        Bytes accepted;
    };
    const Case setups[] = {
        {{0x00, 0x08, 0x00, 0x02, 0x89, 0x28, 0x01, 0x00}, {0x00, 0x02, 0x50, 0x08, 0x89, 0x08, 0x00}},
        {{0x00, 0x09, 0x00, 0x02, 0x9C, 0x00, 0x01, 0x00}, {0x00, 0x02, 0x80, 0x09, 0x9C, 0x08, 0x00}},
        {{0x00, 0x0A, 0x00, 0x02, 0x9E, 0x00, 0x01, 0x00}, {0x00, 0x02, 0x90, 0x0A, 0x9E, 0x08, 0x00}},
        // The CIC's block.
        {{0xFF, 0xFE, 0xFF, 0xFE, 0x8B, 0x00, 0x01, 0x00}, {0xFF, 0xFE, 0xFF, 0xFE, 0x8B, 0x08, 0x00}},
    };
    for (const Case& c : setups) {
        sent = From(m_nA, c.setup);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].m_packet, c.accepted);
    }

    // A failing card refuses its block with sub-type 4.
    Run("config-fail 0:6");
    sent = From(m_nA, {0x00, 0x06, 0x00, 0x02, 0x8A, 0x00, 0x01, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x20, 0x06, 0x8A, 0x20, 0x00}));
}

TEST_F(RackTest, AudioSlotsAndTheLoopTestAreAnswered) {
    auto sent = From(m_nA, {0x00, 0x02, 0x00, 0x02, 0x84, 0x10, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                            0x40, 0x02, 0x1E, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x30, 0x02, 0x84, 0x18, 0x00}));

    // Slots without the re-initialization flag are taken silently, with it answered.
    EXPECT_TRUE(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x84, 0x00, 0x04, 0x06, 0x00, 0x00, 0x00}).empty());
    EXPECT_EQ(m_pRack->Card(5)->m_audioSlots[0], 6);
    sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x84, 0x00, 0x04, 0x07, 0x00, 0x00, 0x01});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x10, 0x05, 0x84, 0x08, 0x03, 0x07, 0x00, 0x00}));

    const Bytes settings = {0x00, 0x07, 0x00, 0x02, 0x8D, 0x00, 0x06, 0, 0, 0, 5, 0, 6};
    sent = From(m_nA, settings);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x30, 0x07, 0x8D, 0x08, 0x01, 0x01}));
    Run("loop-test DIST fail");
    sent = From(m_nA, settings);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet.back(), 0x00);

    // On line and standby.
    From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x86, 0x08, 0x02, 0x05, 0x00});
    From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x82, 0x10, 0x00});
    EXPECT_TRUE(m_pRack->Card(5)->m_bOnLine);
    EXPECT_TRUE(m_pRack->Card(5)->m_bStandby);
}

TEST_F(RackTest, RoutesBetweenPositions) {
    // A broadcast goes to every other position, never back.
    const Bytes bid = {0x80, 0x00, 0x00, 0x02, 0x85, 0x18, 0x01, 0x00};
    auto sent = From(m_nA, bid);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_nPosition, m_nB);
    EXPECT_EQ(sent[0].m_packet, bid);

    // Position messages to the other position's PIC reach that position unchanged.
    const Bytes messages[] = {
        {0x00, 0x03, 0x00, 0x02, 0x80, 0x00, 0x01, 0x41},
        {0x00, 0x03, 0x00, 0x02, 0x81, 0x00, 0x01, 0x00},
        {0x00, 0x03, 0x00, 0x02, 0x82, 0x08, 0x00},
        {0x00, 0x03, 0x00, 0x02, 0x85, 0x10, 0x01, 0x01},
        {0x00, 0x03, 0x00, 0x02, 0x87, 0x00, 0x00},
        {0x00, 0x03, 0x00, 0x02, 0x94, 0x30, 0x00},
        {0x00, 0x03, 0x00, 0x02, 0x99, 0x00, 0x01, 0x00},
        {0x30, 0x03, 0x00, 0x02, 0x87, 0x00, 0x00},  // a hardware id in the destination
        {0x00, 0x03, 0x00, 0x02, 0x92, 0x00, 0x00},  // the position poll and the file status
        {0x00, 0x03, 0x00, 0x02, 0x92, 0x10, 0x00},
        {0x00, 0x03, 0x00, 0x02, 0xC2, 0x10, 0x02, 0x01, 0x41},  // a file block
        {0x00, 0x03, 0x00, 0x02, 0xC3, 0x00, 0x01, 0x00},        // expand an archive
        {0x00, 0x03, 0x00, 0x02, 0xC4, 0x00, 0x00},              // restart
    };
    for (const Bytes& message : messages) {
        sent = From(m_nA, message);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].m_nPosition, m_nB);
        EXPECT_EQ(sent[0].m_packet, message);
    }
    // And back from B to A.
    sent = From(m_nB, {0x00, 0x02, 0x00, 0x03, 0x87, 0x00, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_nPosition, m_nA);

    // Card messages to the other position's PIC stay with the card, and a
    // position message to the own PIC is not sent back.
    EXPECT_TRUE(From(m_nA, {0x00, 0x03, 0x00, 0x02, 0x82, 0x10, 0x00}).empty());
    EXPECT_TRUE(From(m_nA, {0x00, 0x03, 0x00, 0x02, 0x81, 0x10, 0x01, 0x02}).empty());
    EXPECT_TRUE(From(m_nA, {0x00, 0x02, 0x00, 0x02, 0x85, 0x08, 0x00}).empty());
    EXPECT_TRUE(From(m_nA, {0xFF, 0xFF, 0x00, 0x02, 0x81, 0x08, 0x01, 0x00}).empty());
    // Making a PIC the system master is for the card, not its position.
    EXPECT_TRUE(From(m_nA, {0x00, 0x03, 0x00, 0x02, 0x85, 0x08, 0x00}).empty());
    EXPECT_TRUE(m_pRack->Card(3)->m_bSystemMaster);
}

TEST_F(RackTest, ACardAnswersThePollLoggedOnUnlessSilent) {
    const Bytes poll = {0x00, 0x05, 0x00, 0x02, 0x91, 0x00, 0x00};
    auto sent = From(m_nA, poll);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x10, 0x05, 0x91, 0x08, 0x02, 0x00, 0x80}));
    Run("silent 0:5");
    EXPECT_TRUE(From(m_nA, poll).empty());
}

TEST_F(RackTest, ThePollReportsFaultBitsResetsAndTheSystemMaster) {
    const auto poll = [this](uint16_t to) {
        const auto sent = From(m_nA, {uint8_t(to >> 8), uint8_t(to), 0x00, 0x02, 0x91, 0x00, 0x00});
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Bytes{} : Bytes(sent[0].m_packet.begin() + 7, sent[0].m_packet.end());
    };
    // Fault bits as set; the rack owns bits 7 and 4 of byte B.
    Run("fault-bits 0:5 80 93");
    EXPECT_EQ(poll(0x0005), (Bytes{0x80, 0x83}));

    // A reset (by packet or script) clears the logged-on bit until the next logon request.
    struct Case {
        const char* reset;  // a script line, or null for the reset packet
        uint16_t card;
    };
    for (const Case& c : {Case{nullptr, 0x0006}, Case{"reset 0:6", 0x0006}, Case{"reset cic", 0xFFFE}}) {
        SCOPED_TRACE(c.reset != nullptr ? c.reset : "0xC1");
        if (c.reset != nullptr) {
            Run(c.reset);
        } else {
            EXPECT_TRUE(From(m_nA, {0x00, 0x06, 0x00, 0x02, 0xC1, 0x00, 0x00}).empty());
        }
        EXPECT_EQ(poll(c.card), (Bytes{0x00, 0x00}));
        EXPECT_EQ(poll(c.card), (Bytes{0x00, 0x00}));
        From(m_nA, {uint8_t(c.card >> 8), uint8_t(c.card), 0x00, 0x02, 0x8E, 0x00, 0x00});
        EXPECT_EQ(poll(c.card), (Bytes{0x00, 0x80}));
    }

    // Sub-types 1 and 4 of 0x85 make a PIC the system master; one at a time.
    EXPECT_EQ(poll(0xFFFD), (Bytes{0x00, 0x80}));
    From(m_nA, {0x00, 0x02, 0x00, 0x02, 0x85, 0x20, 0x00});
    EXPECT_EQ(poll(0xFFFD), (Bytes{0x00, 0x90}));
    From(m_nA, {0x00, 0x03, 0x00, 0x02, 0x85, 0x08, 0x00});
    EXPECT_EQ(poll(0x0003), (Bytes{0x00, 0x90}));
    EXPECT_EQ(poll(0x0002), (Bytes{0x00, 0x80}));
}

TEST_F(RackTest, TheCicAnswersTheT1LinkTestAsTheScriptSays) {
    const Bytes test{0xFF, 0xFE, 0x00, 0x02, 0x93, 0x00, 0x00};
    struct SCase {
        const char* script;
        Bytes result;  // link down, sent, successes, retries
    };
    const SCase cases[] = {
        {nullptr, {0, 10, 10, 0}},  {"t1 10 10 2", {0, 10, 10, 2}}, {"t1 10 9 0", {0, 10, 9, 0}},
        {"t1 down", {1, 10, 0, 0}}, {"t1 12 12 0", {0, 12, 12, 0}},
    };
    for (const SCase& c : cases) {
        if (c.script != nullptr) {
            Run(c.script);
        }
        const auto sent = From(m_nA, test);
        ASSERT_EQ(sent.size(), 1u) << (c.script != nullptr ? c.script : "at first");
        Bytes answer{0x00, 0x02, 0xFF, 0xFE, 0x93, 0x08, 0x04};
        answer.insert(answer.end(), c.result.begin(), c.result.end());
        EXPECT_EQ(sent[0].m_packet, answer) << (c.script != nullptr ? c.script : "at first");
    }
    // A silent CIC answers nothing.
    Run("silent cic");
    EXPECT_TRUE(From(m_nA, test).empty());
}

TEST_F(RackTest, TheCicAndTheCardsAnswerTheAudioTestsAsTheScriptSays) {
    // The DAM paths asked of the CIC pass but those dam-result fails.
    const Bytes damRequest{0xFF, 0xFE, 0x00, 0x02, 0x95, 0x00, 0x09, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0};
    auto sent = From(m_nA, damRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet,
              (Bytes{0x00, 0x02, 0xFF, 0xFE, 0x95, 0x08, 0x09, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0}));
    Run("dam-result 1FFFD FFFFFF 0");
    sent = From(m_nA, damRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet,
              (Bytes{0x00, 0x02, 0xFF, 0xFE, 0x95, 0x08, 0x09, 0xFD, 0xFF, 0x01, 0, 0, 0, 0, 0, 0}));

    // The loops asked of a TRC, TR-TEL or TRI pass but those loop-result leaves out.
    struct SLoop {
        uint16_t card;
        uint8_t opcode;
        uint16_t source;
    };
    Run("loop-result 0:8 08");
    for (const SLoop& loop :
         {SLoop{0x05, 0x96, 0x1005}, SLoop{0x08, 0x96, 0x5008}, SLoop{0x06, 0x98, 0x2006}}) {
        sent = From(m_nA, {0x00, uint8_t(loop.card), 0x00, 0x02, loop.opcode, 0x00, 0x01, 0x0A});
        ASSERT_EQ(sent.size(), 1u) << loop.card;
        const uint8_t passed = loop.card == 0x08 ? 0x08 : 0x0A;
        EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, uint8_t(loop.source >> 8), uint8_t(loop.source),
                                           loop.opcode, 0x08, 0x01, passed}));
    }
    // A loop test of the wrong card type, or a static one, gets no answer.
    EXPECT_TRUE(From(m_nA, {0x00, 0x06, 0x00, 0x02, 0x96, 0x00, 0x01, 0x01}).empty());
    EXPECT_TRUE(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x96, 0x10, 0x02, 0x01, 0x01}).empty());
}

TEST_F(RackTest, TheLineCardsAnswerTheLineTestsAsTheScriptSays) {
    Run("line-result 0:9 2 fail");
    Run("line-result 0:9 3 silent");
    Run("line-result 0:10 1 fail");
    struct SCase {
        Bytes payload;  // 157/0: test, line, line, static, start
        Bytes answer;   // 157/1; empty: none
    };
    const SCase cases[] = {
        {{1, 0, 0, 0, 1}, {1, 0, 0, 1}},
        {{1, 1, 1, 0, 1}, {1, 1, 1, 0}},
        {{2, 2, 2, 0, 1}, {}},            // a silent line
        {{0, 3, 1, 0, 1}, {0, 3, 1, 1}},  // source/destination: the source line's result
        {{1, 0, 0, 1, 1}, {}},            // static
        {{1, 0, 0, 0, 0}, {}},            // stop
        {{1, 0, 0}, {}},                  // short
    };
    for (const SCase& c : cases) {
        Bytes packet{0x00, 0x09, 0x00, 0x02, 0x9D, 0x00, uint8_t(c.payload.size())};
        packet.insert(packet.end(), c.payload.begin(), c.payload.end());
        const auto sent = From(m_nA, packet);
        if (c.answer.empty()) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        Bytes answer{0x00, 0x02, 0x80, 0x09, 0x9D, 0x08, 0x04};
        answer.insert(answer.end(), c.answer.begin(), c.answer.end());
        EXPECT_EQ(sent[0].m_packet, answer);
    }
    // The QTI's loop start: 157/2 with the line, 157/3 with the line and the result.
    auto sent = From(m_nA, {0x00, 0x0A, 0x00, 0x02, 0x9D, 0x10, 0x01, 0x01});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x90, 0x0A, 0x9D, 0x18, 0x02, 0x01, 0x01}));
    sent = From(m_nA, {0x00, 0x0A, 0x00, 0x02, 0x9D, 0x10, 0x01, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x90, 0x0A, 0x9D, 0x18, 0x02, 0x00, 0x00}));
    EXPECT_TRUE(From(m_nA, {0x00, 0x09, 0x00, 0x02, 0x9D, 0x10, 0x01, 0x00}).empty()) << "a QPL has none";

    std::string error;
    for (const char* bad : {"line-result 0:9 5 pass", "line-result 0:9 1 maybe", "loop-result 0:5 100",
                            "dam-result 1 2", "dam-result 1000000 0 0"}) {
        EXPECT_FALSE(m_pRack->RunLine(bad, &error)) << bad;
    }
}

TEST_F(RackTest, ATrcTestsTheBusesAndAPicPrints) {
    // The bus test: started, the TRC answers that the bus passed; stopped, that it stopped.
    auto sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x90, 0x00, 0x02, 0x01, 0x40});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x10, 0x05, 0x90, 0x10, 0x02, 0x01, 0x40}));
    sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x90, 0x00, 0x02, 0x00, 0x40});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x10, 0x05, 0x90, 0x18, 0x02, 0x00, 0x40}));
    // Bus 3 (codes 0x40 to 0x5F) fails: no answer to its start, the stop still answered.
    Run("bus-fail 0:5 3");
    EXPECT_TRUE(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x90, 0x00, 0x02, 0x01, 0x5F}).empty());
    EXPECT_EQ(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x90, 0x00, 0x02, 0x01, 0x60}).size(), 1u);
    EXPECT_EQ(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x90, 0x00, 0x02, 0x00, 0x5F}).size(), 1u);
    Run("bus-fail 0:5 0");
    EXPECT_EQ(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x90, 0x00, 0x02, 0x01, 0x5F}).size(), 1u);

    // A PIC's printer takes a line (without prefix, form feed and carriage
    // return) and acknowledges it.
    const Bytes line = {0x00, 0x03, 0x00, 0x02, 0xE0, 0x00, 0x0B, 0x01, 0x09,
                        0x12, 0x1B, 0x2D, 0x00, 0x41, 0x42, 0x43, 0x0C, 0x0D};
    sent = From(m_nA, line);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet, (Bytes{0x00, 0x02, 0x30, 0x03, 0xE0, 0x08, 0x00}));
    EXPECT_EQ(m_pRack->Card(3)->m_printed, (std::vector<std::string>{"ABC"}));

    // Off line: the position that prints is told, and lines are refused until it is back.
    m_sent.clear();
    Run("printer 0:3 off");
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].m_nPosition, m_nA);
    EXPECT_EQ(m_sent[0].m_packet, (Bytes{0x00, 0x02, 0x30, 0x03, 0xE0, 0x10, 0x00}));
    sent = From(m_nA, line);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet[5], 0x10);
    m_sent.clear();
    Run("printer 0:3 on");
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].m_packet, (Bytes{0x00, 0x02, 0x30, 0x03, 0xE0, 0x18, 0x00}));
    // Silent: the line is taken without a word.
    Run("printer 0:3 silent");
    EXPECT_TRUE(From(m_nA, line).empty());
    EXPECT_EQ(m_pRack->Card(3)->m_printed.size(), 2u);
}

TEST_F(RackTest, ScriptsChangeHowCardsAnswer) {
    const Bytes picLogon = {0xFF, 0xFD, 0xFF, 0xFD, 0x8E, 0x00, 0x00};
    Run("silent cic");
    EXPECT_TRUE(From(m_nA, {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00}).empty());

    Run("reply-to 0:2 0002");
    auto sent = From(m_nA, picLogon);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet[0], 0x00);
    EXPECT_EQ(sent[0].m_packet[1], 0x02);
    // The third logon from now on is answered normally again.
    Run("on \"POS A\" 8e/0 3 answer 0:2");
    From(m_nA, picLogon);
    sent = From(m_nA, picLogon);
    EXPECT_EQ(sent[0].m_packet[1], 0x02);
    sent = From(m_nA, picLogon);
    EXPECT_EQ(sent[0].m_packet[1], 0xFD);

    Run("selftest 0:5 1e 7f");
    Run("hwid 0:5 2");
    Run("revision 0:5 A01");
    sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x8E, 0x00, 0x00});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_packet,
              (Bytes{0x00, 0x02, 0x20, 0x05, 0x8E, 0x08, 0x06, 'A', '0', '1', 0x01, 0x1E, 0x7F}));
    Run("fault 0:5");
    EXPECT_EQ(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x8E, 0x00, 0x00})[0].m_packet[11], 0x11);
    Run("bad-eeprom 0:5");
    EXPECT_EQ(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x8E, 0x00, 0x00})[0].m_packet[11], 0x0F);

    // Unknown cards and positions are refused when the line comes.
    std::string error;
    EXPECT_FALSE(m_pRack->RunLine("silent 0:12", &error));
    EXPECT_FALSE(m_pRack->RunLine("silent NOBODY", &error));
    EXPECT_FALSE(m_pRack->RunLine("fault cic@0:5", &error));
    EXPECT_FALSE(m_pRack->RunLine("inject to 0:5 00 02 00 05 20 00 00", &error));
}

TEST_F(RackTest, DelaysWaitsAndInjections) {
    m_pRack->SetTime(1000);
    Run("delay 0:5 300");
    EXPECT_TRUE(From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x8E, 0x00, 0x00}).empty());
    EXPECT_EQ(m_pRack->NextDue(), uint64_t{1300});
    m_pRack->SetTime(1299);
    EXPECT_TRUE(m_sent.empty());
    m_pRack->SetTime(1300);
    ASSERT_EQ(m_sent.size(), 1u);
    m_sent.clear();

    // A script waits between its lines; an injection without a position goes to all.
    Run("wait 500");
    Run("inject 00 00 00 05 20 00 00");
    Run("inject to 0:3 00 03 00 05 21 00 00");
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_pRack->NextDue(), uint64_t{1800});
    m_pRack->SetTime(1800);
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(m_sent[0].m_nPosition, m_nA);
    EXPECT_EQ(m_sent[1].m_nPosition, m_nB);
    EXPECT_EQ(m_sent[2].m_nPosition, m_nB);
    EXPECT_EQ(m_sent[2].m_packet[4], 0x21);
    EXPECT_FALSE(m_pRack->NextDue().has_value());

    // An injection a trigger runs goes to the position that sent the packet.
    Run("every cic 8e/0 inject 00 00 00 05 20 00 00");
    const auto sent = From(m_nB, {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].m_nPosition, m_nB);
    EXPECT_EQ(sent[0].m_packet[4], 0x20);
    EXPECT_EQ(sent[1].m_packet[4], 0x8E);
    EXPECT_EQ(From(m_nB, {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00}).size(), 2u);
}

// What a position hears of a telephone card's status (opcode 0x32): its
// position number and the packet's sub-type and payload.
struct SLineReport {
    int position;
    uint8_t subType;
    Bytes payload;
    bool operator==(const SLineReport&) const = default;
};

std::vector<SLineReport> LineReports(const std::vector<CSent>& sent) {
    std::vector<SLineReport> reports;
    for (const CSent& s : sent) {
        if (s.m_packet.size() >= 7 && s.m_packet[4] == 0x32) {
            reports.push_back({s.m_nPosition, uint8_t(s.m_packet[5] >> 3),
                               Bytes(s.m_packet.begin() + 7, s.m_packet.end())});
        }
    }
    return reports;
}

TEST_F(RackTest, ALineRingsUntilAPositionTakesItAndItsOwnerHoldsAndReleasesIt) {
    m_pRack->SetTime(1000);
    Run("ring TRUNKS 2");
    const std::vector<SLineReport> ringing{{m_nA, 0, {1, 1}}, {m_nB, 0, {1, 1}}};
    EXPECT_EQ(LineReports(m_sent), ringing);
    // The card reports the ringing again while nobody answers.
    EXPECT_EQ(m_pRack->NextDue(), uint64_t{1000 + CRackPhoneLines::kRingRepeatMs});
    m_sent.clear();
    m_pRack->SetTime(1000 + CRackPhoneLines::kRingRepeatMs);
    EXPECT_EQ(LineReports(m_sent), ringing);
    // The packet from the QTI (hardware id 9) to POS A's address.
    ASSERT_FALSE(m_sent.empty());
    EXPECT_EQ(m_sent[0].m_packet, (Bytes{0x00, 0x02, 0x90, 0x0A, 0x32, 0x00, 0x02, 0x01, 0x01}));

    // POS A takes the call: on line at 0x02 for both, and the ringing ends.
    struct SStep {
        int from;
        Bytes command;  // opcode 94: sub-type byte, then the payload
        std::vector<SLineReport> reports;
    };
    const auto atBoth = [this](Bytes payload) {
        return std::vector<SLineReport>{{m_nA, 1, payload}, {m_nB, 1, payload}};
    };
    const SStep steps[] = {
        {m_nA, {0x00, 0x02, 0x01, 0x02}, atBoth({1, 1, 0, 0x02})},
        // POS B may neither take it from A (it hears who has it) nor let it go.
        {m_nB, {0x00, 0x02, 0x01, 0x02}, {{m_nB, 1, {1, 1, 0, 0x02}}}},
        {m_nB, {0x08, 0x02, 0x01, 0x00}, {}},
        {m_nA, {0x08, 0x02, 0x01, 0x01}, atBoth({1, 2, 0, 0x02})},
        // A held line is picked up by another position, which releases it.
        {m_nB, {0x00, 0x02, 0x01, 0x02}, atBoth({1, 1, 0, 0x03})},
        {m_nB, {0x08, 0x02, 0x01, 0x00}, atBoth({1, 0, 0, 0x03})},
        // A line the card does not have, and a short command.
        {m_nA, {0x00, 0x02, 0x04, 0x02}, {}},
        {m_nA, {0x08, 0x01, 0x01}, {}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        Bytes packet{0x00, 0x0A, 0x00, uint8_t(m_pRack->PositionPic(steps[i].from)), 94};
        packet.insert(packet.end(), steps[i].command.begin(), steps[i].command.end());
        EXPECT_EQ(LineReports(From(steps[i].from, packet)), steps[i].reports) << "step " << i;
    }
    EXPECT_FALSE(m_pRack->NextDue().has_value());
}

TEST_F(RackTest, ACallerHangsUpAndAnOwnerDialsAndFlashes) {
    // A ringing QTI line is an abandoned call, a ringing QPL line stops
    // ringing, a call on line ends at its owner; an idle line says nothing.
    Run("ring TRUNKS 1");
    Run("ring LINES 3");
    Run("ring PHONE 1");
    m_sent.clear();
    Run("hangup TRUNKS 1");
    Run("hangup LINES 3");
    Run("hangup LINES 4");
    EXPECT_EQ(LineReports(m_sent),
              (std::vector<SLineReport>{
                  {m_nA, 11, {0, 0, 0}}, {m_nB, 11, {0, 0, 0}}, {m_nA, 0, {2, 0}}, {m_nB, 0, {2, 0}}}));
    From(m_nB, {0x00, 0x08, 0x00, 0x03, 94, 0x00, 0x02, 0x00, 0x02});
    m_sent.clear();
    Run("hangup PHONE 1");
    EXPECT_EQ(LineReports(m_sent),
              (std::vector<SLineReport>{{m_nA, 1, {0, 0, 0, 0x03}}, {m_nB, 1, {0, 0, 0, 0x03}}}));

    // POS A dials "911" on LINES' line 1 it took: dialing, then its end
    // once the three digits went out; a flash of 500 ms ends that late.
    m_pRack->SetTime(2000);
    From(m_nA, {0x00, 0x09, 0x00, 0x02, 94, 0x00, 0x02, 0x00, 0x02});
    Bytes dial{0x00, 0x09, 0x00, 0x02, 94, 0x18, 33, 0x00, '9', '1', '1'};
    dial.resize(7 + 33);
    EXPECT_EQ(LineReports(From(m_nA, dial)),
              (std::vector<SLineReport>{{m_nA, 2, {0, 1}}, {m_nB, 2, {0, 1}}}));
    EXPECT_EQ(LineReports(From(m_nA, {0x00, 0x09, 0x00, 0x02, 94, 0x28, 0x03, 0x00, 0x01, 0xF4})),
              (std::vector<SLineReport>{}));
    m_pRack->SetTime(2000 + 3 * CRackPhoneLines::kDialDigitMs);
    EXPECT_EQ(LineReports(m_sent), (std::vector<SLineReport>{{m_nA, 2, {0, 0}}, {m_nB, 2, {0, 0}}}));
    m_sent.clear();
    m_pRack->SetTime(2500);
    EXPECT_EQ(LineReports(m_sent), (std::vector<SLineReport>{{m_nA, 3, {0, 0}}, {m_nB, 3, {0, 0}}}));
    // Only the owner dials.
    EXPECT_TRUE(From(m_nB, dial).empty());

    // A card without such a line refuses the script line.
    std::string error;
    EXPECT_FALSE(m_pRack->RunLine("ring PHONE 2", &error));
    EXPECT_FALSE(m_pRack->RunLine("hangup FIRE 1", &error));
    EXPECT_FALSE(m_pRack->RunLine("ring TRUNKS 5", &error));
}

TEST_F(RackTest, TranscriptHoldsBothDirections) {
    CTempDir dir;
    CRackTranscript transcript;
    ASSERT_TRUE(transcript.Open(dir / "rack.txt"));
    m_pRack->SetTranscript(&transcript);
    From(m_nA, {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00});
    From(m_nA, {0x80, 0x00, 0x00, 0x02, 0x85, 0x18, 0x01, 0x00});
    m_pRack->SetTranscript(nullptr);

    std::ifstream in(dir / "rack.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const std::vector<std::string> expected = {
        "0:2 -> FF FE FF FE 8E 00 00",
        "0:2 <- FF FE FF FE 8E 08 06 31 30 30 01 1F FF",
        "0:2 -> 80 00 00 02 85 18 01 00",
        "0:3 <- 80 00 00 02 85 18 01 00",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(RackTest, RevisionsComeFromTheRevisionFile) {
    CTempDir dir;
    std::ofstream(dir / "qelsoft.rev") << "TRC 2A1\nPIC 3B2\nCIC 4C3\n";
    m_pRack->LoadRevisions(dir / "qelsoft.rev");
    auto sent = From(m_nA, {0x00, 0x05, 0x00, 0x02, 0x8E, 0x00, 0x00});
    EXPECT_EQ(std::string(sent[0].m_packet.begin() + 7, sent[0].m_packet.begin() + 10), "2A1");
    sent = From(m_nA, {0x00, 0x07, 0x00, 0x02, 0x8E, 0x00, 0x00});  // the ADC reports as a PIC
    EXPECT_EQ(std::string(sent[0].m_packet.begin() + 7, sent[0].m_packet.begin() + 10), "3B2");
    sent = From(m_nB, {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00});
    EXPECT_EQ(std::string(sent[0].m_packet.begin() + 7, sent[0].m_packet.begin() + 10), "4C3");
}

}  // namespace
