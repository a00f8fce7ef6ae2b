/*
 * Feeds status packets one at a time through the fixture and checks what comes out: notifications
 * posted, packets sent, and what is left in the cards, the clock, the statistics and the
 * position's queues. Most packets are built from a source address, an opcode, a sub-type and a
 * payload, and a notification is compared as text, its number in decimal and its parameter in hex.
 * One large table covers the plain packet-to-post rules, while the separate tests read back stored
 * state. Within a test the fixture's state carries over from packet to packet, so the order of
 * rows and feeds matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CMessageBoxText.h"
#include "model/MacroMaps.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/status/CNotification.h"
#include "tests/runtime_core_status/StatusTestFixture.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

using Posts = std::vector<std::string>;

// One row of the table test. The expected lists are compared whole, so an extra, missing or
// reordered post or packet fails the row just as a wrong value does.
struct SPacketCase {
    // Shown by SCOPED_TRACE when the row fails, since each row runs the same two checks.
    const char* name;
    std::vector<uint8_t> packet;
    // Each entry is "number:parameter", as in 32796:20006, where the hex parameter holds receiver
    // 2 in the high word and card 6 in the low word.
    Posts posts;
    // The packets sent, as hex, in order.
    std::vector<std::string> sent;
};

// An ANI report (opcode 0x20 sub-type 2) of decoder/model with its text.
std::vector<uint8_t> AniPacket(uint16_t source, uint8_t decoder, uint8_t model, const std::string& text) {
    // The length byte counts the characters alone. The row with an 'X' in place of the NUL shows
    // that the byte after them is checked too: its length is 7, for "5678 TX", and the eighth byte
    // makes the handler ignore the report.
    std::vector<uint8_t> payload{decoder, model, static_cast<uint8_t>(text.size())};
    const auto bytes = TextBytes(text);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return StatusPacket(source, 0x20, 2, payload);
}

// The mute list header to the own position with its slots, zero-filled to
// the 240-byte payload.
std::string MuteList(uint8_t start, const std::vector<uint8_t>& slots) {
    // Bytes 0 to 6 are the header, with opcode 0x5B at byte 4 and the payload length 0xF0 (240) at
    // byte 6. The payload opens with the number of slots and the start flag, 1 to mute and 0 to
    // release, and the slots follow. Slots 31 and 50 with start 1 give FF FD 00 02 5B 00 F0 02 01
    // 1F 32 and then zeros.
    std::vector<uint8_t> packet{0xFF, 0xFD, 0x00, 0x02, 0x5B, 0x00, 0xF0, static_cast<uint8_t>(slots.size()),
                                start};
    packet.insert(packet.end(), slots.begin(), slots.end());
    // The full size is 247 bytes however few slots are used, because the length byte is fixed at
    // 240.
    packet.resize(7 + 240, 0);
    return HexBytes(packet);
}

}  // namespace

// Each case: the packet, the posts with their parameters in order, the
// packets sent.
TEST_F(CStatusTest, PacketsPostAndSendAsTheirRowsSay) {
    // The rows share one fixture and run from top to bottom, so an input row that posts changes
    // depends on the state before it; a new row belongs where that state is right. In the voter
    // input row the bytes FE FF 7F have bit 0 clear in the first and bit 7 clear in the third, and
    // the posts name inputs 0 and 7: the bit number counts within its byte. In the relay row FF 07
    // is read low byte first as 0x07FF, where bit 11 is clear, hence B in the high word of B0000.
    const std::vector<SPacketCase> cases = {
        {"busy from this position on frequency 1 mutes nothing",
         {0x00, 0x02, 0x10, 0x05, 0x21, 0x08, 0x04, 0x00, 0x00, 0x02, 0x01},
         {"32797:5", "32890:C0010005"},
         {}},
        {"busy from another position mutes TRI receiver 2 and the TRC on its reported frequency",
         StatusPacket(5, 0x21, 1, {0x00, 0x00, 0x03, 0x00}),
         {"32797:5", "32890:80000005"},
         {MuteList(1, {31, 50})}},
        {"idle releases every muted slot",
         StatusPacket(5, 0x21, 0, {0x00, 0x00, 0x03, 0x00}),
         {"32797:5", "32890:5"},
         {MuteList(0, {31, 50})}},
        {"busy type 6 sends no mute list",
         StatusPacket(5, 0x21, 1, {0x06, 0x00, 0x03, 0x00}),
         {"32797:5", "32890:80000005"},
         {}},
        {"busy type 7 sends no mute list",
         StatusPacket(5, 0x21, 1, {0x07, 0x00, 0x03, 0x00}),
         {"32797:5", "32890:80000005"},
         {}},
        {"talk delay", StatusPacket(5, 0x21, 1, {0x03, 0x00, 0x03, 0x00}), {"32827:5"}, {}},
        {"PA busy", StatusPacket(5, 0x21, 1, {0x04, 0x00, 0x03, 0x00}), {"32826:5"}, {}},
        {"EIP busy", StatusPacket(5, 0x21, 1, {0x05, 0x00, 0x03, 0x00}), {"32843:5"}, {}},
        {"busy report cut short", StatusPacket(5, 0x21, 1, {0x00, 0x00, 0x03}), {}, {}},
        {"inputs 3F to 3C post bits 0 and 1 in order",
         StatusPacket(5, 0x22, 0, {0x3C}),
         {"32814:5", "32814:10005"},
         {}},
        {"inputs of a PIC are ignored", StatusPacket(2, 0x22, 0, {0x3C}), {}, {}},
        {"voter control posts eight times",
         StatusPacket(6, 0x57, 0, {0x00, 0x00}),
         {"32824:6", "32824:10006", "32824:20006", "32824:30006", "32824:40006", "32824:50006", "32824:60006",
          "32824:70006"},
         {}},
        {"voter inputs post the inputs changed in any byte",
         StatusPacket(5, 0x23, 0, {0xFE, 0xFF, 0x7F}),
         {"32798:5", "32798:70005"},
         {}},
        {"own position source passes", StatusPacket(0xFFFD, 0x27, 0, {0x01}), {"32804:1"}, {}},
        {"local interface source 0x0FFE passes", StatusPacket(0x0FFE, 0x28, 0, {0x02}), {"32805:0"}, {}},
        {"a card index not in the table is dropped", StatusPacket(3, 0x27, 0, {0x01}), {}, {}},
        {"TRI call light of receiver 0 posts nothing", StatusPacket(6, 0x20, 1, {0x00}), {}, {}},
        {"TRI call light of receiver 4 posts nothing", StatusPacket(6, 0x20, 1, {0x04}), {}, {}},
        {"TRI call light of receiver 2", StatusPacket(6, 0x20, 1, {0x02}), {"32796:20006"}, {}},
        {"TRC call light", StatusPacket(5, 0x20, 1, {}), {"32796:5"}, {}},
        {"MDC-1200 from its own Receiver I/D is ignored", AniPacket(5, 0, 0, "1234 TX"), {}, {}},
        {"MDC-1200 ordinary ANI", AniPacket(5, 0, 0, "5678 TX"), {"32872:5"}, {}},
        {"MDC-1200 emergency", AniPacket(5, 0, 0, "5678 EMR"), {"32872:10005", "32874:0"}, {}},
        {"MDC-1200 acknowledgement is ignored", AniPacket(5, 0, 0, "5678 TX ACK"), {}, {}},
        {"MDC-1200 unit id with a letter is ignored", AniPacket(5, 0, 0, "56A8 TX"), {}, {}},
        {"decoder other than the card's is ignored", AniPacket(5, 1, 0, "U1234191234567"), {}, {}},
        {"ANI text without its NUL is ignored",
         StatusPacket(5, 0x20, 2, {0x00, 0x00, 0x07, '5', '6', '7', '8', ' ', 'T', 'X', 'X'}),
         {},
         {}},
        {"ANI length past the packet is ignored",
         StatusPacket(5, 0x20, 2, {0x00, 0x00, 0xF0, '5', '6'}),
         {},
         {}},
        {"GE-Star always emergency plays sound 4",
         AniPacket(10, 1, 0, "U1234191234567"),
         {"32872:1000A", "32874:4"},
         {}},
        {"voted ANI", AniPacket(11, 1, 1, "X0012X3XX7XXX"), {"32880:980C000B"}, {}},
        {"Transcrypt emergency",
         AniPacket(12, 2, 0, "ABCDEFGHIJKLMN 4321 EM"),
         {"32872:1000C", "32874:0"},
         {}},
        {"EIP tone posts for any card", StatusPacket(6, 0x24, 1, {0x00, 0x02}), {"32799:10006"}, {}},
        {"intercom from another position", StatusPacket(0xFFFD, 0x07, 1, {}), {"32836:1FFFD"}, {}},
        {"external input acknowledge", StatusPacket(5, 0x22, 1, {0x01, 0x02, 0x03}), {"32876:10203"}, {}},
        {"local relay inputs low byte first",
         StatusPacket(0xFFFE, 0x26, 0, {0xFF, 0x07}),
         {"32803:B0000"},
         {}},
        {"volume pot", StatusPacket(0xFFFD, 0x2C, 0, {0x03, 0x40}), {"32809:30040"}, {}},
        {"telephone recorder start", StatusPacket(0xFFFD, 0x31, 1, {0x01}), {"32865:0"}, {}},
        {"select recorder stop", StatusPacket(0xFFFD, 0x31, 0, {0x00}), {"32864:0"}, {}},
        {"recorder of another kind posts nothing", StatusPacket(0xFFFD, 0x31, 1, {0x02}), {}, {}},
        {"R2 mute posts for a TRI too", StatusPacket(6, 0x43, 0, {0x01}), {"32875:6"}, {}},
        {"relays of a QPL", StatusPacket(7, 0x4B, 0, {0x05}), {"32822:7"}, {}},
        {"patch group of a TRI", StatusPacket(6, 0x4C, 0, {0x01, 0x00, 0x03, 0x01}), {"32823:20006"}, {}},
        {"patch group of a QPL", StatusPacket(7, 0x4C, 0, {0x02, 0x00, 0x03, 0x01}), {"32823:2010007"}, {}},
        {"voted ANI removed",
         StatusPacket(11, 0x5D, 0, {0x0C, 0x00, 0x0B, 0x00, 0x01, 0x00}),
         {"32881:800B000C"},
         {}},
        {"alert live complete", StatusPacket(5, 0x0B, 2, {}), {"32891:0"}, {}},
        {"an opcode outside both groups is dropped", StatusPacket(5, 0x60, 0, {0x01}), {}, {}},
        {"phone ring", StatusPacket(7, 0x32, 0, {0x01, 0x02}), {"32883:20107"}, {}},
        {"phone line status", StatusPacket(7, 0x32, 1, {0x01, 0x02, 0x00, 0x09}), {"32884:9020107"}, {}},
        {"TDD character", StatusPacket(8, 0x32, 13, {0x01, 0x41, 0x42}), {"32913:41420108"}, {}},
        {"E911 test call", StatusPacket(8, 0x32, 17, {0x03}), {"32938:308"}, {}},
        {"conference mode", StatusPacket(7, 0x5E, 7, {0x01, 0x02, 0x03}), {"32887:3020107"}, {}},
        {"sub-type 18 of the telephone status is ignored", StatusPacket(7, 0x32, 18, {0x01, 0x02}), {}, {}},
    };
    for (const SPacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Packets sent for an earlier row would otherwise be counted in this one, since the
        // transmit double collects them until it is cleared.
        m_tx.m_packets.clear();
        EXPECT_EQ(Feed(c.packet), c.posts);
        std::vector<std::string> sent;
        for (const auto& packet : m_tx.m_packets) {
            sent.push_back(HexBytes(packet));
        }
        // Rows with an empty list matter as much as the others: busy types 6 and 7 post the same
        // as type 0 but must send no mute list.
        EXPECT_EQ(sent, c.sent);
    }
}

// Checks the second effect of a packet, the value kept in the card or local interface, which the
// posts alone do not show.
TEST_F(CStatusTest, CardsTakeWhatThePacketsReport) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(5));
    auto* tri = dynamic_cast<CRtTriInfo*>(Card(6));
    // The casts give null when the fixture's card 5 is not a TRC or card 6 not a TRI. ASSERT ends
    // the test here, before either pointer is used.
    ASSERT_NE(trc, nullptr);
    ASSERT_NE(tri, nullptr);

    // The payload byte is the receiver number, so only receiver 2 may light; receiver 1 is read as
    // well to catch a write to the wrong one.
    Feed(StatusPacket(6, 0x20, 1, {0x02}));
    EXPECT_EQ(tri->GetCallLight(2), 1);
    EXPECT_EQ(tri->GetCallLight(1), 0);

    // The card keeps only the unit id in front of the space, not the "EMR" that marks the report
    // as an emergency.
    Feed(AniPacket(5, 0, 0, "5678 EMR"));
    std::string unit;
    trc->GetEmergencyAni(unit);
    EXPECT_EQ(unit, "5678");

    // The first payload byte selects the kind of busy report, and 3 is talk delay. It sets the
    // card's flag here, and must leave no "T@5" in the statistics checked further down.
    Feed(StatusPacket(5, 0x21, 1, {0x03, 0x00, 0x03, 0x00}));
    EXPECT_EQ(trc->GetTalkDelay(), 1);

    Feed(StatusPacket(5, 0x44, 0, {0x01}));
    EXPECT_EQ(trc->GetRepeaterState(), 1);

    // The input word arrives low byte first: 0x34, 0x02 becomes 0x0234.
    Feed(StatusPacket(0xFFFE, 0x26, 0, {0x34, 0x02}));
    EXPECT_EQ(m_localCic.LocalIo().GetInputs(), 0x0234);

    // Call light and busy count in the statistics; talk delay does not.
    EXPECT_EQ(m_statistics.m_calls, (std::vector<std::string>{"R@6"}));
    // The same card and opcode as the talk delay above, but with type 0, an ordinary busy, which
    // adds one transmit entry behind the receive entry of the call light.
    Feed(StatusPacket(5, 0x21, 1, {0x00, 0x00, 0x03, 0x00}));
    EXPECT_EQ(m_statistics.m_calls, (std::vector<std::string>{"R@6", "T@5"}));
}

TEST_F(CStatusTest, ChannelMessageTextGoesToTheMessageBoxTexts) {
    // The first two payload bytes identify the message, high byte first: 0x01, 0x02 is 0x102. The
    // post carries that value in hex, while the text store is keyed by the same number in decimal,
    // "258".
    std::vector<uint8_t> payload{0x01, 0x02, 0x00, 0x05};
    const auto text = TextBytes("Unit 7 to base");
    payload.insert(payload.end(), text.begin(), text.end());
    EXPECT_EQ(Feed(StatusPacket(5, 0x2F, 0, payload)), (Posts{"32812:102"}));
    CMessageBoxText stored;
    ASSERT_EQ(theMessageBoxTexts.GetText("258", stored), 1);
    EXPECT_EQ(stored.GetText(), "Unit 7 to base");

    // From this position's own address, or with byte 10 at 0: ignored.
    EXPECT_EQ(Feed(StatusPacket(kOwnAddress, 0x2F, 0, payload)), Posts{});
    // The payload starts at packet byte 7, so index 3 is byte 10. The source is card 5 again,
    // which leaves the zero byte as the only reason to ignore the packet.
    payload[3] = 0;
    EXPECT_EQ(Feed(StatusPacket(5, 0x2F, 0, payload)), Posts{});
}

// Years 95 to 99 count as they are and 0 to 36 get 100 added, as tm_year counts from 1900. The
// rows sit on both edges of the refused range: 94 and 37 fail, 95 and 36 pass.
TEST_F(CStatusTest, DateAndTimeSetTheLocalClock) {
    struct SCase {
        uint8_t day, month, year;
        // When false, the packet must neither post nor touch the clock, and the three tm values of
        // the row are not read.
        bool set;
        int tmYear, tmMon, tmDay;
    };
    // tm_mon counts from 0, so month 4 is expected as 3, while the day stays as sent. The last
    // row's 126, 11, 15 come from the fixture's clock, not from the packet.
    const SCase cases[] = {
        {1, 2, 37, false, 0, 0, 0},
        {1, 2, 94, false, 0, 0, 0},
        {3, 4, 99, true, 99, 3, 3},
        {3, 4, 95, true, 95, 3, 3},
        {5, 6, 0, true, 100, 5, 5},
        {5, 6, 36, true, 136, 5, 5},
        // A zero date keeps today's local date.
        {0, 0, 0, true, 126, 11, 15},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.year));
        // The clock double appends each time it is given, so it is emptied for the size check
        // below to count this row's setting alone.
        m_clock.m_set.clear();
        // The time of day is the same in each row. The zero-date row therefore also shows that the
        // packet's time is used even when its date is not.
        const Posts posts = Feed(StatusPacket(5, 0x40, 0, {c.day, c.month, c.year, 13, 14, 15}));
        if (!c.set) {
            EXPECT_EQ(posts, Posts{});
            EXPECT_TRUE(m_clock.m_set.empty());
            // A refused date leaves m_set empty, so reading its first element below would be out
            // of range.
            continue;
        }
        EXPECT_EQ(posts, (Posts{"32852:0"}));
        ASSERT_EQ(m_clock.m_set.size(), 1U);
        const std::tm& t = m_clock.m_set[0];
        EXPECT_EQ(t.tm_year, c.tmYear);
        EXPECT_EQ(t.tm_mon, c.tmMon);
        EXPECT_EQ(t.tm_mday, c.tmDay);
        EXPECT_EQ(t.tm_hour, 13);
        EXPECT_EQ(t.tm_min, 14);
        EXPECT_EQ(t.tm_sec, 15);
    }
}

TEST_F(CStatusTest, RemoteAssignmentTravelsByValue) {
    // The two packets share no byte value, so a record overwritten by the later packet would be
    // noticed.
    Feed(StatusPacket(5, 0x59, 0, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}));
    Feed(StatusPacket(5, 0x59, 0, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A}));
    ASSERT_EQ(m_posts.m_payloads.size(), 2U);
    // Each notification keeps its own record: the second packet does not
    // change the first one's.
    const auto* first = std::any_cast<SRemoteAssignment>(&m_posts.m_payloads[0]);
    const auto* second = std::any_cast<SRemoteAssignment>(&m_posts.m_payloads[1]);
    // The pointer form of any_cast returns null instead of throwing when the payload holds another
    // type, or nothing.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The record is not in packet order: payload bytes 4 and 5 come first, then 0 to 3, then 6 to
    // 9, and two zero bytes fill it to 12.
    EXPECT_EQ(first->record,
              (std::array<uint8_t, 12>{0x05, 0x06, 0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0x09, 0x0A, 0, 0}));
    // Both values are read low byte first: payload bytes 0x13, 0x14 give channel 0x1413, and 0x17
    // to 0x1A give the flag 0x1A191817.
    EXPECT_EQ(second->Channel(), 0x1413);
    EXPECT_EQ(second->AssignedFlag(), 0x1A191817U);
}

// These posts have parameter 0 and so say only that something arrived; the packet itself waits in
// a queue of the position state for the receiver of the post.
TEST_F(CStatusTest, SmallQueuesCarryWholePackets) {
    const auto cad = StatusPacket(0xFFFD, 0xE1, 0, {0x41, 0x42});
    EXPECT_EQ(Feed(cad), (Posts{"32889:0"}));
    // The same opcode with sub-type 1 posts nothing, so the sub-type decides and not the opcode
    // alone.
    EXPECT_EQ(Feed(StatusPacket(0xFFFD, 0xE1, 1, {0x41})), Posts{});
    EXPECT_EQ(Feed(StatusPacket(5, 0x5C, 0, {0x01})), (Posts{"32873:0"}));
    EXPECT_EQ(Feed(StatusPacket(8, 0x5E, 14, {0x01})), (Posts{"32912:0"}));
    CardPacket::Buffer out{};
    ASSERT_TRUE(ThePositionState().m_cadMessageQueue.Dequeue(out));
    // Compares only as many bytes as the packet has, header included; what the buffer holds after
    // them is not checked.
    EXPECT_TRUE(std::equal(cad.begin(), cad.end(), out.begin()));
    EXPECT_EQ(ThePositionState().m_aniEmergencyClearQueue.GetCount(), 1);
    EXPECT_EQ(ThePositionState().m_droppedCallQueue.GetCount(), 1);
}
