/*
 * Tests the takeover table, a packet that lists for each position the channels it has taken over.
 * Publish builds the packet from a map, sends it and applies it; a received packet goes through
 * StorePacket and then Apply, which marks the TRCs listed for this position's own address, lifts
 * earlier marks and mutes the channels if the packet says so. Malformed and oversized tables are
 * covered too, as is the way a packet takes through the installed takeover host and the key that
 * opens the dialog.
 */
#include "runtime/keys/takeover/CTakeoverTable.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/takeover/CChannelPositionTakeoverHndlr.h"
#include "runtime/keys/takeover/CTakeoverHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kPositionA = 0x34;
constexpr uint16_t kPositionB = 0x35;
constexpr uint16_t kPositionC = 0x36;

// A takeover packet as it arrives: header from position B, the words as given.
Bytes Packet(std::vector<uint16_t> words, int lengthByte = -1) {
    // The header takes seven bytes, with the sender in byte 3 and the length in byte 6. The words
    // after it go low byte first, so 0x0145 becomes 0x45, 0x01.
    Bytes p = {0x80, 0x00, 0x00, kPositionB, 90, 0x00, 0x00};
    for (const uint16_t w : words) {
        p.push_back(static_cast<uint8_t>(w & 0xFF));
        p.push_back(static_cast<uint8_t>(w >> 8));
    }
    // Unless a test gives its own length, this is the number of bytes after the header: three
    // words make 6.
    p[6] = static_cast<uint8_t>(lengthByte >= 0 ? lengthByte : static_cast<int>(p.size()) - 7);
    return p;
}

class CTakeoverTableTest : public CKeyHandlerTest {
protected:
    CTakeoverTableTest() {
        // The two numbers form the card address, 16 times the first plus the second: 3 and 4 give
        // 0x34, which is kPositionA, and 0 and 5 give channel 5.
        AddCard<CPicInfo>("Console A", 3, 4);
        AddCard<CPicInfo>("Console B", 3, 5);
        AddCard<CPicInfo>("Console C", 3, 6);
        AddCard<CTrcInfo>("Fire", 0, 5);
        AddCard<CTrcInfo>("Police", 0, 6);
        // Main and Main B name each other as backup, which makes channels 7 and 8 a redundant
        // pair.
        AddCard<CTrcInfo>("Main", 0, 7)->SetBackupName("Main B");
        AddCard<CTrcInfo>("Main B", 0, 8)->SetBackupName("Main");
        Build();
    }
    CRtTrcInfo* Trc(int index) { return dynamic_cast<CRtTrcInfo*>(Card(index)); }
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (int i : {5, 6, 7, 8}) {
            if (Trc(i)->IsTakenOver() != 0) {
                marked.push_back(i);
            }
        }
        return marked;
    }
    // This position (own address) receives the packet as the status thread does.
    int Receive(uint16_t own, const Bytes& packet) {
        // Apply picks its entry by the own address, so the address has to be set first.
        ThePositionState().SetOwnAddress(own);
        m_table.StorePacket(packet);
        return m_table.Apply();
    }

    CCapturingTxThread m_tx;
    CRecordingServices m_posted;
    CTakeoverTable m_table;
};

TEST_F(CTakeoverTableTest, PublishSendsTheTableToEveryPositionAndAppliesIt) {
    CTakeoverMap map{{kPositionA, {5, 6}}, {kPositionC, {}}};
    EXPECT_EQ(m_table.Publish(map, 1, 0), 1);
    // Position C has no channels and gets no entry. The seven words are 1, 0, the entry count 1,
    // then 0x34, 2, 5 and 6, which makes a length of 14 and 21 bytes in all.
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    EXPECT_EQ(m_tx.m_packets[0], (Bytes{0x80, 0x00, 0x00, 0x34, 0x5A, 0x00, 0x0E, 0x01, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x34, 0x00, 0x02, 0x00, 0x05, 0x00, 0x06, 0x00}));
    EXPECT_EQ(Marked(), (std::vector<int>{5, 6}));
    // A marked channel is posted as 65536 plus its number, so 65541 stands for channel 5; a lifted
    // one is posted as the bare number.
    EXPECT_EQ(m_posted.Calls(), (std::vector<std::string>{"P32854:65541", "P32854:65542", "P32853:1"}));

    std::array<uint8_t, CTakeoverTable::kPacketSize> copy{};
    EXPECT_EQ(m_table.CopyPacket(copy), 21U);
    EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 21), m_tx.m_packets[0]);
    EXPECT_EQ(CTakeoverTable::PacketMode(copy), 1);
}

TEST_F(CTakeoverTableTest, EachPositionMarksOnlyItsOwnChannelsYetAllSeeATakeover) {
    // A: channels 5 and 6; B: channel 5; mute off.
    const Bytes packet = Packet({1, 0, 2, kPositionA, 2, 5, 6, kPositionB, 1, 5});
    struct Case {
        uint16_t own;
        std::vector<int> marked;
    };
    for (const Case& c : {Case{kPositionA, {5, 6}}, Case{kPositionB, {5}}, Case{kPositionC, {}}}) {
        SCOPED_TRACE(c.own);
        // The result is 1 even for position C, which marks nothing, because the table still holds
        // takeovers of others. Going from A to B also has to lift the mark on channel 6.
        EXPECT_EQ(Receive(c.own, packet), 1);
        EXPECT_EQ(Marked(), c.marked);
    }
    EXPECT_TRUE(m_tx.m_packets.empty());

    // An empty table lifts every takeover.
    m_posted.Clear();
    EXPECT_EQ(m_table.Publish({}, 0, 0), 0);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(m_tx.m_packets.back(), (Bytes{0x80, 0x00, 0x00, 0x36, 0x5A, 0x00, 0x06, 0, 0, 0, 0, 0, 0}));
    // The own address is still that of position C, which had no marks, so no channel is posted as
    // lifted.
    EXPECT_EQ(m_posted.Calls(), (std::vector<std::string>{"P32853:0"}));
}

TEST_F(CTakeoverTableTest, ARedundantPairIsMarkedWhole) {
    // The packet names channel 7 only; its backup 8 is marked along with it.
    EXPECT_EQ(Receive(kPositionA, Packet({0, 0, 1, kPositionA, 1, 7})), 1);
    EXPECT_EQ(Marked(), (std::vector<int>{7, 8}));
    m_posted.Clear();
    Receive(kPositionA, Packet({0, 0, 0}));
    EXPECT_EQ(m_posted.Calls(), (std::vector<std::string>{"P32854:7", "P32854:8"}));
}

TEST_F(CTakeoverTableTest, AMutedTakeoverSilencesAndReleasesWhatThisPositionHolds) {
    Trc(5)->SetVolumeLevel(40);
    Trc(6)->SetVolumeLevel(40);
    // Position A transmits on channel 5 (busy type 0 from A).
    Trc(5)->TakeBusyStatus(Bytes{0, 0, 0, 5, 0x21, 1 << 3, 4, 0, 0x00, kPositionA, 0});
    ASSERT_EQ(Trc(5)->GetBusyState(), 1);
    // Four different slot values show which one the release packet below carries: the second,
    // 0x22.
    Card(kPositionA)->SetAudioSlots(0x11, 0x22, 0x33, 0x44);
    Receive(kPositionA, Packet({1, 1, 1, kPositionA, 2, 5, 6}));
    EXPECT_EQ(Trc(5)->GetVolumeLevel(), 0);
    EXPECT_EQ(Trc(6)->GetVolumeLevel(), 0);
    // Channel 5 gets its volume packet and then the release of the transmit. Channel 6 was not
    // transmitting, so it gets the volume packet alone.
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{
                                  {0xFF, 0xFD, 0x00, 0x34, 81, 0x00, 0x04, 0x00, 0x05, 0x00, 0x00},
                                  {0x00, 0x05, 0x00, 0x34, 0, 0x00, 0x03, 0x00, 0x00, 0x22},
                                  {0xFF, 0xFD, 0x00, 0x34, 81, 0x00, 0x04, 0x00, 0x06, 0x00, 0x00},
                              }));

    // Without the mute flag nothing is muted; another position's transmit stays.
    m_tx.m_packets.clear();
    Trc(5)->TakeBusyStatus(Bytes{0, 0, 0, 5, 0x21, 1 << 3, 4, 0, 0x00, kPositionB, 0});
    // The muted takeover brought the level down to 0, so it is raised again to show that this one
    // leaves it alone.
    Trc(6)->SetVolumeLevel(40);
    Receive(kPositionA, Packet({1, 0, 1, kPositionA, 2, 5, 6}));
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(Trc(6)->GetVolumeLevel(), 40);
}

TEST_F(CTakeoverTableTest, AHostileTableIsReadOnlyWithinItsLengthAndBuffer) {
    struct Case {
        const char* name;
        Bytes packet;
        std::vector<int> marked;
    };
    // The entry claims 200 channels, 400 bytes, which no packet can hold. Channel 5 is present all
    // the same, so the empty result shows that the entry is dropped whole.
    Bytes longest = Packet({0, 0, 1, kPositionA, 200, 5});
    longest.resize(400, 0x06);  // a buffer larger than any packet
    longest[6] = 0xFF;
    // In the second row a length of 18 covers nine words, which leaves out the last channel;
    // position A's entry then lacks one of its two channels and is dropped, channel 5 included.
    const Case cases[] = {
        {"count above the entries", Packet({0, 0, 9, kPositionA, 1, 5}), {5}},
        {"last entry cut by the length", Packet({0, 0, 2, kPositionB, 1, 6, kPositionA, 2, 5, 6}, 18), {}},
        {"an entry beyond the length byte", Packet({0, 0, 1, kPositionA, 1, 5}, 8), {}},
        {"length byte beyond the bytes there", Packet({0, 0, 1, kPositionA, 1, 5}, 200), {5}},
        {"a channel count beyond the stored bytes", longest, {}},
        {"an entry without channels", Packet({0, 0, 2, kPositionA, 0, kPositionA, 1, 6}), {6}},
        {"channels that are no TRC", Packet({0, 0, 1, kPositionA, 3, 0x34, 0x145, 0xFFFF}), {}},
        {"header only", Bytes{0x80, 0x00, 0x00, 0x35, 90, 0x00, 0x00}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one table, so each packet must also lift what the row before it marked.
        Receive(kPositionA, c.packet);
        EXPECT_EQ(Marked(), c.marked);
    }
    // A packet cut short of its length byte: the entry that did not arrive
    // is not read from the cleared rest of the table.
    Receive(kPositionA, Packet({0, 0, 1, kPositionA, 1, 5}));
    Receive(kPositionA, Bytes{0x80, 0x00, 0x00, 0x35, 90, 0x00, 12, 0, 0, 0, 0, 1, 0, kPositionA, 0, 1, 0});
    EXPECT_TRUE(Marked().empty());
    std::array<uint8_t, CTakeoverTable::kPacketSize> stored{};
    EXPECT_EQ(m_table.CopyPacket(stored), 17U);
    // The packet claimed 12 bytes after its header but brought 10, and the stored length is
    // corrected to that.
    EXPECT_EQ(stored[6], 10);

    // A cut header keeps the stored table.
    Receive(kPositionA, Packet({0, 0, 1, kPositionA, 1, 5}));
    EXPECT_EQ(Receive(kPositionA, Bytes{0x80, 0x00, 0x00}), 1);
    EXPECT_EQ(Marked(), (std::vector<int>{5}));

    CTakeoverMap map;
    // Position B claims three channels and has one, so only the complete entry of A reaches the
    // map.
    CTakeoverTable::ParseTable(Packet({0, 0, 2, kPositionA, 2, 5, 6, kPositionB, 3, 5}), map);
    EXPECT_EQ(map, (CTakeoverMap{{kPositionA, {5, 6}}}));
}

TEST_F(CTakeoverTableTest, ATableTooLargeForOnePacketIsNotPublished) {
    CTakeoverMap map;
    for (uint16_t position = 0; position < 12; ++position) {
        // Each entry costs two words, position and channel count, besides its channels.
        map[position] = std::vector<uint16_t>(8, 5);  // 12 x 10 = 120 words
    }
    EXPECT_EQ(CTakeoverTable::EntryWords(map), 120U);
    map[12] = {5};  // 123 words
    // Puts a known table in force first, to show that a refused Publish leaves it and its marks
    // untouched.
    Receive(kPositionA, Packet({0, 0, 1, kPositionA, 1, 6}));
    m_posted.Clear();
    EXPECT_EQ(m_table.Publish(map, 0, 0), -1);
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_TRUE(m_posted.Calls().empty());
    EXPECT_EQ(Marked(), (std::vector<int>{6}));

    map.erase(12);
    // With the three leading words this makes 124 words, 248 bytes, and 255 with the header.
    map[0].push_back(5);  // 121 words: the fullest packet
    EXPECT_EQ(m_table.Publish(map, 0, 0), 1);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    EXPECT_EQ(m_tx.m_packets[0].size(), 255U);
    EXPECT_EQ(m_tx.m_packets[0][6], 248);
}

// The program's takeover services: this test's table, and a dialog that
// only counts its runs.
class CTestTakeoverHost : public CTakeoverHost {
public:
    // Installs itself for its own lifetime. Copying is ruled out because the destruction of a copy
    // would uninstall the original.
    explicit CTestTakeoverHost(CTakeoverTable& table) : m_table(table) { InstallTakeoverHost(this); }
    ~CTestTakeoverHost() override { InstallTakeoverHost(nullptr); }
    CTestTakeoverHost(const CTestTakeoverHost&) = delete;
    CTestTakeoverHost& operator=(const CTestTakeoverHost&) = delete;
    CTakeoverTable& GetTakeoverTable() override { return m_table; }
    int RunTakeoverDialog() override { return ++m_runs; }
    CTakeoverTable& m_table;
    int m_runs = 0;
};

TEST_F(CTakeoverTableTest, TheStatusRoadReachesTheInstalledTable) {
    CRegistryKeyHost keys;
    keys.StoreTakeoverPacket(Packet({0, 0, 1, kOwnAddress, 1, 5}));
    EXPECT_EQ(keys.ApplyTakeover(), 0);  // no table installed: nothing kept
    CTestTakeoverHost services(m_table);
    keys.StoreTakeoverPacket(Packet({0, 0, 1, kOwnAddress, 1, 5}));
    EXPECT_EQ(keys.ApplyTakeover(), 1);
    EXPECT_EQ(Marked(), (std::vector<int>{5}));
}

TEST_F(CTakeoverTableTest, TheKeyOpensTheDialogAndFlashesWhileATakeoverIsInForce) {
    CTestTakeoverHost services(m_table);
    CRtFunction key(std::make_unique<CTestKeyView>(Function(20, BIND_NOT_BOUND), 2));
    key.CreateHandler(0);
    CKeyPressHndlr* handler = key.GetHandler();
    // Type 20 leads to the takeover handler through the class registered for that type.
    ASSERT_NE(dynamic_cast<CChannelPositionTakeoverHndlr*>(handler), nullptr);
    handler->OnKey(key.GetKeyView(), 1, nullptr, 1);
    handler->OnKey(key.GetKeyView(), 0, nullptr, 1);
    // Press and release together run the dialog once, not once each.
    EXPECT_EQ(services.m_runs, 1);

    auto* view = dynamic_cast<CTestKeyView*>(key.GetKeyView());
    // The unbound key is registered under type 20 and so hears this; the second argument switches
    // the flashing on with 1 and off with 0.
    NotifyFunctionTypeHandlers(20, 1, 0, nullptr);
    EXPECT_EQ(view->m_nFlashing, 1);
    NotifyFunctionTypeHandlers(20, 0, 0, nullptr);
    EXPECT_EQ(view->m_nFlashing, 0);
}

}  // namespace
