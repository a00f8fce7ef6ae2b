#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "tests/runtime_core_status/StatusTestFixture.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

using Posts = std::vector<std::string>;

// The buffer starts zeroed and the result is read up to the first NUL, so a line without a number
// gives an empty string.
std::string CallerNumber(const CRtQplInfo& qpl, int line) {
    std::array<char, 64> buffer{};
    qpl.GetCallerNumber(line, buffer);
    return buffer.data();
}

std::string CallerName(const CRtQplInfo& qpl, int line) {
    std::array<char, 64> buffer{};
    qpl.GetCallerName(line, buffer);
    return buffer.data();
}

// A multiple-message caller ID for a line with its parameters.
std::vector<uint8_t> CallerIdMessages(uint8_t line,
                                      const std::vector<std::pair<uint8_t, std::string>>& params) {
    // Each parameter is a type byte, a length byte and its data: {2, "5551234"} becomes 02 07 and
    // the seven digits. Lengths are cast to one byte, so a parameter and the whole message must
    // each stay within 255 bytes.
    std::vector<uint8_t> message;
    for (const auto& [type, data] : params) {
        message.push_back(type);
        message.push_back(static_cast<uint8_t>(data.size()));
        message.insert(message.end(), data.begin(), data.end());
    }
    // Sized first and filled: GCC 12 at -O2 took an initializer-list vector
    // grown by insert for a copy past its end.
    std::vector<uint8_t> payload(3 + message.size());
    // Line, format and message length come before the message. Format 1 marks a list of
    // parameters; the single message built by hand in the first test has 0 there.
    payload[0] = line;
    payload[1] = 0x01;
    payload[2] = static_cast<uint8_t>(message.size());
    std::copy(message.begin(), message.end(), payload.begin() + 3);
    return StatusPacket(7, 0x32, 4, payload);
}

// An ALI block for a target of two characters.
std::vector<uint8_t> AliBlock(const std::string& target, uint8_t count, uint8_t block,
                              const std::string& text) {
    // The first two bytes are the ones an acknowledgement returns, and the target follows as
    // exactly two characters, so a longer target would be cut. Blocks are numbered from 0: count 2
    // with block 1 is the last of two.
    std::vector<uint8_t> payload{
        0x11,  0x22,  static_cast<uint8_t>(target[0]),  static_cast<uint8_t>(target[1]),
        count, block, static_cast<uint8_t>(text.size())};
    payload.insert(payload.end(), text.begin(), text.end());
    return StatusPacket(8, 0x32, 7, payload);
}

}  // namespace

TEST_F(CStatusTest, CallerIdKeepsAtMost31Characters) {
    auto* qpl = dynamic_cast<CRtQplInfo*>(Card(7));
    ASSERT_NE(qpl, nullptr);
    const std::string forty(40, '5');
    // Type 2 carries the number and type 7 the name. The 40 digits fit the message, so the cut to
    // 31 comes from storing them and not from the packet.
    EXPECT_EQ(Feed(CallerIdMessages(2, {{2, forty}, {7, "JONES ANN"}})), (Posts{"32893:207"}));
    EXPECT_EQ(CallerNumber(*qpl, 2), std::string(31, '5'));
    EXPECT_EQ(CallerName(*qpl, 2), "JONES ANN");

    // Absence reasons, and a name of length 0 that is not taken.
    Feed(CallerIdMessages(2, {{4, "P"}, {7, ""}, {8, "O"}}));
    // Types 4 and 8 give a reason in place of the number and the name: "P" is stored as "Private"
    // and "O" as "Unavailable". Both replace the values of the call before.
    EXPECT_EQ(CallerNumber(*qpl, 2), "Private");
    EXPECT_EQ(CallerName(*qpl, 2), "Unavailable");

    // Single message of length 18: the 10 characters after date and time.
    std::vector<uint8_t> single{1, 0x00, 0, 0, 18, '0', '1', '0', '2', '1', '2', '3', '0'};
    const std::string number = "5551234567";
    // The length 18 covers 8 digits of date and time and these 10, so the number starts at the
    // ninth character.
    single.insert(single.end(), number.begin(), number.end());
    EXPECT_EQ(Feed(StatusPacket(7, 0x32, 4, single)), (Posts{"32893:107"}));
    EXPECT_EQ(CallerNumber(*qpl, 1), number);
    EXPECT_EQ(CallerName(*qpl, 1), "");
}

TEST_F(CStatusTest, MalformedCallerIdChangesNothing) {
    auto* qpl = dynamic_cast<CRtQplInfo*>(Card(7));
    ASSERT_NE(qpl, nullptr);
    Feed(CallerIdMessages(0, {{2, "5551234"}, {7, "SMITH"}}));
    struct SCase {
        const char* name;
        std::vector<uint8_t> packet;
    };
    // The last row's message is well formed, with length 5 for type, length and three digits, so
    // it is refused only because card 8 is not a QPL. The four-line card accepts line indexes 0 to
    // 3, which makes 4 the first one refused.
    const std::vector<SCase> cases = {
        // The message length b9 reaches past the packet.
        {"message past the packet", StatusPacket(7, 0x32, 4, {0, 1, 40, 2, 3, '1', '2', '3'})},
        // A parameter's length reaches past the message.
        {"parameter past the message", StatusPacket(7, 0x32, 4, {0, 1, 5, 2, 9, '1', '2', '3'})},
        {"single message past the packet", StatusPacket(7, 0x32, 4, {0, 0, 0, 0, 30, 1, 2, 3})},
        {"line 4 of a four-line card", CallerIdMessages(4, {{2, "999"}})},
        {"caller ID from a QTI", StatusPacket(8, 0x32, 4, {0, 1, 5, 2, 3, '9', '9', '9'})},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Feed(c.packet), Posts{});
        EXPECT_EQ(CallerNumber(*qpl, 0), "5551234");
        EXPECT_EQ(CallerName(*qpl, 0), "SMITH");
    }
}

// An ANI is acknowledged by a temporary SCP or by an SCP that is active. An E911 call report is
// acknowledged by an SCP even while it is inactive.
TEST_F(CStatusTest, OnlyTheControllingPositionAcknowledgesE911Events) {
    const auto ani = StatusPacket(8, 0x32, 6, {0x11, 0x22, 0x01, 0x03, 'A', 'B', 'C'});
    const auto call = StatusPacket(8, 0x32, 5, {0x11, 0x22, 0x01});
    // Addressed to card 8 from address 2, with the report's first two payload bytes copied back as
    // its own payload.
    const std::string ack =
        HexBytes(std::vector<uint8_t>{0x00, 0x08, 0x00, 0x02, 0xA3, 0x00, 0x02, 0x11, 0x22});
    struct SCase {
        const char* name;
        bool scp, active, temporary;
        std::vector<uint8_t> packet;
        size_t acks;
    };
    // The two short rows still hold the two bytes to be returned, which is all the acknowledgement
    // needs.
    const SCase cases[] = {
        {"plain position, ANI", false, false, false, ani, 0},
        {"temporary SCP, ANI", false, false, true, ani, 1},
        {"inactive SCP, ANI", true, false, false, ani, 0},
        {"inactive SCP, E911 call", true, false, false, call, 1},
        {"active SCP, ANI", true, true, false, ani, 1},
        // Acknowledged even when the rest of the report is cut short.
        {"temporary SCP, ALI block cut short", false, false, true,
         StatusPacket(8, 0x32, 7, {0x11, 0x22, '0'}), 1},
        {"temporary SCP, abandoned call cut short", false, false, true,
         StatusPacket(8, 0x32, 11, {0x11, 0x22}), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPositionState& position = ThePositionState();
        // Both roles are cleared first because the position state outlives a row; otherwise the
        // temporary role of the second row would still hold in the third.
        position.ClearScp();
        position.ClearTemporaryScp();
        if (c.scp) {
            position.SetScp();
        }
        if (c.temporary) {
            position.SetTemporaryScp();
        }
        // Set after the role calls, so the row's value stands whatever those calls do to it.
        position.m_nScpActive = c.active ? 1 : 0;
        m_tx.m_packets.clear();
        Feed(c.packet);
        // ASSERT rather than EXPECT, since the element read below exists only if the count is
        // right.
        ASSERT_EQ(m_tx.m_packets.size(), c.acks);
        if (c.acks == 1) {
            EXPECT_EQ(HexBytes(m_tx.m_packets[0]), ack);
        }
    }
}

TEST_F(CStatusTest, E911AniGoesToTheQtiLineOfIndex0To3Only) {
    auto* qti = dynamic_cast<CRtQtiInfo*>(Card(8));
    ASSERT_NE(qti, nullptr);
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 6, {0x11, 0x22, 0x03, 0x03, 'A', 'B', 'C'})),
              (Posts{"32883:10308", "32908:10308"}));
    std::array<uint8_t, 8> ani{};
    ASSERT_EQ(qti->GetAniData(3, ani), 3U);
    EXPECT_EQ(ani[0], 'A');

    // Line 4 and 255, and an ANI length past the packet, change nothing.
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 6, {0x11, 0x22, 0x04, 0x01, 'X'})), Posts{});
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 6, {0x11, 0x22, 0xFF, 0x01, 'X'})), Posts{});
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 6, {0x11, 0x22, 0x03, 0x09, 'X'})), Posts{});
    ASSERT_EQ(qti->GetAniData(3, ani), 3U);
    EXPECT_EQ(ani[0], 'A');
}

TEST_F(CStatusTest, AliForThisPositionNeedsItsIdAndAPendingRequest) {
    // Not pending: ignored.
    EXPECT_EQ(Feed(AliBlock("07", 1, 0, "ONE")), Posts{});
    // From here a request is pending, so the block for "08" is refused for its target alone. "07"
    // is the id this position answers to.
    ThePositionState().StartAliRequest(1, "5551234");
    EXPECT_EQ(Feed(AliBlock("08", 1, 0, "ONE")), Posts{});
    EXPECT_EQ(Feed(AliBlock("07", 2, 0, "FIRST ")), Posts{});
    // The post comes with the last block only. Its parameter is FFFFFFFF instead of a line key,
    // because the text belongs to the position and not to a line.
    EXPECT_EQ(Feed(AliBlock("07", 2, 1, "LAST")), (Posts{"32909:FFFFFFFF"}));
    std::array<char, 64> text{};
    std::array<char, 64> number{};
    ThePositionState().TakeAliData(text.data(), text.size(), number.data(), number.size());
    EXPECT_STREQ(text.data(), "FIRST LAST");
}

TEST_F(CStatusTest, AliForALineCompletesItOnTheLastBlock) {
    CPhoneLine* line = TheCardTable().FindLineByName("A1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Feed(AliBlock("E9", 1, 0, "X")), Posts{});  // no line of that name
    // A block length past the packet drops the block.
    auto damaged = AliBlock("A1", 1, 0, "X");
    // Index 13 is the text length: 7 header bytes and then the seventh payload byte. It claims 40
    // characters where one follows. As block 0 of 1 it would have completed the line, so the
    // checks below show that it was dropped.
    damaged[13] = 40;
    EXPECT_EQ(Feed(damaged), Posts{});
    EXPECT_EQ(line->IsAliComplete(), 0);

    EXPECT_EQ(Feed(AliBlock("A1", 2, 0, "FIRST ")), Posts{});
    EXPECT_EQ(line->IsAliComplete(), 0);
    EXPECT_EQ(Feed(AliBlock("A1", 2, 1, "LAST")), (Posts{"32909:8"}));
    EXPECT_EQ(line->IsAliComplete(), 1);
    std::array<char, 64> text{};
    line->GetAliText(text);
    EXPECT_STREQ(text.data(), "FIRST LAST");
}

TEST_F(CStatusTest, LineEventsReachTheLines) {
    CPhoneLine* line = TheCardTable().FindLineByKey(0x0008);
    ASSERT_NE(line, nullptr);

    EXPECT_EQ(Feed(StatusPacket(8, 0x5E, 11, {0x00, 0x02, 0x00})), (Posts{"32921:8"}));
    EXPECT_EQ(line->GetTddMode(), 2);
    EXPECT_EQ(Feed(StatusPacket(5, 0x5E, 11, {0x00, 0x02, 0x00})), Posts{});  // a TRC has no lines

    // Answer and release times; b9 = 2 sets neither but posts.
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 16, {0x08, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00})),
              (Posts{"32911:10008"}));
    // The payload is the line key, a kind byte and a four-byte time, both numbers low byte first:
    // 10 00 00 00 is 16. The post puts the kind above the key, giving 10008.
    EXPECT_EQ(line->GetAnswerTime().GetTime(), 16);
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 16, {0x08, 0x00, 0x02, 0x20, 0x00, 0x00, 0x00})),
              (Posts{"32911:20008"}));
    // The second report carried the time 0x20, or 32. The answer time still being 16 and the
    // release time 0 show that kind 2 stored it in neither.
    EXPECT_EQ(line->GetAnswerTime().GetTime(), 16);
    EXPECT_EQ(line->GetReleaseTime().GetTime(), 0);

    // A TDD block of 100 ASCII characters is cut at 79.
    std::vector<uint8_t> tdd{0x00, 100};
    // All 100 characters are present and the length byte is true, so the cut at 79 is a limit of
    // the handling and not a short packet.
    tdd.resize(2 + 100, 'T');
    EXPECT_EQ(Feed(StatusPacket(8, 0x32, 12, tdd)), Posts{});
    std::string characters;
    std::string message;
    line->GetTddText(characters, message);
    // Searches for the run of characters instead of comparing the whole message, so other text
    // around it does not matter. A run of 79 must be there and one of 80 must not.
    EXPECT_EQ(message.find(std::string(79, 'T')) != std::string::npos, true);
    EXPECT_EQ(message.find(std::string(80, 'T')), std::string::npos);
}
