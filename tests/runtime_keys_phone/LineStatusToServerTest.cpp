/*
 * Checks the messages that tell the key server about lines and positions. One test takes a single
 * line through its states and reads the status message built for each. The other has the link
 * handlers answer a request for position data and checks the order of what a recording link
 * receives: the position list, the lines, then the time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CRecordingNetworkManager.h"

namespace {

// Cuts the field at its first zero. Without one, find() gives npos and the whole width is
// returned.
std::string LineStatusText(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), width);
    return text.substr(0, text.find('\0'));
}

class LineStatusToServerTest : public CPhoneLineTest {};

TEST_F(LineStatusToServerTest, TheLineStateGoesAsTheServerCountsItWithTheLinesPlace) {
    CPhoneLine* e911 = Line("E2");
    ASSERT_NE(e911, nullptr);
    struct SCase {
        const char* name;
        std::function<void()> set;
        uint32_t state;
        const char* position;
    };
    // The cases run in order on the same line, each from the state the last one left. Ringing
    // therefore goes through idle first, and the last case shows that a card off line outweighs a
    // line that still rings.
    const std::vector<SCase> cases = {
        {"idle", [&] { e911->SetLineState(CPhoneLineManager::kLineIdle); }, 0, ""},
        {"on line here", [&] { PutOnLine(e911); }, 1, "Console"},
        {"on hold", [&] { e911->SetLineState(CPhoneLineManager::kLineOnHold); }, 2, ""},
        {"ringing",
         [&] {
             e911->SetLineState(CPhoneLineManager::kLineIdle);
             e911->SetRinging(1);
         },
         3, ""},
        {"card off line", [&] { Card(kQti)->SetCardState(1); }, 4, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const std::vector<uint8_t> bytes = CServerLinkHandlers::BuildLineStatus(*e911);
        ASSERT_EQ(bytes.size(), 102u);
        EXPECT_EQ(ServerDatagram::GetInt32(bytes, 0), 19u);
        EXPECT_EQ(ServerDatagram::GetInt32(bytes, 4), 94u);
        EXPECT_EQ(ServerDatagram::GetInt32(bytes, 8), 1u);
        EXPECT_EQ(LineStatusText(bytes, 12, 24), "E2");
        EXPECT_EQ(ServerDatagram::GetInt32(bytes, 36), c.state);
        EXPECT_EQ(LineStatusText(bytes, 40, 24), c.position);
        EXPECT_EQ(bytes[64] | bytes[65] << 8, kQti);
        EXPECT_EQ(bytes[66] | bytes[67] << 8, 2);
        // The bytes from 68 to the end of the 102 are all zero.
        EXPECT_EQ(std::count(bytes.begin() + 68, bytes.end(), 0), 34);
    }
    // An administrative line says so at 8.
    EXPECT_EQ(ServerDatagram::GetInt32(CServerLinkHandlers::BuildLineStatus(*Line("P0")), 8), 0u);
}

TEST_F(LineStatusToServerTest, PositionDataListsThePositionsThenTheLinesAndTheTime) {
    CServerLinkHost host;
    CServerLinkHandlers handlers(host, nullptr);
    auto link = std::make_unique<CRecordingNetworkManager>();
    // Ownership of the link moves to the handlers below, so this reference is the way to what it
    // has collected.
    CRecordingNetworkManager& sent = *link;
    handlers.SetLink(std::move(link));
    ThePositionState().SetScp();

    handlers.OnSendPositionData();
    ASSERT_FALSE(sent.sent.empty());
    const std::vector<uint8_t>& list = sent.sent[0];
    ASSERT_EQ(list.size(), 1930u);
    EXPECT_EQ(ServerDatagram::GetInt32(list, 0), 7u);
    EXPECT_EQ(ServerDatagram::GetInt32(list, 4), 1922u);
    EXPECT_EQ(list[8] | list[9] << 8, 1);
    EXPECT_EQ(LineStatusText(list, 10, 24), "Console");
    EXPECT_EQ(list[34] | list[35] << 8, kOwnAddress);
    EXPECT_EQ(ServerDatagram::GetInt32(list, 36), 0u);
    EXPECT_EQ(std::count(list.begin() + 40, list.end(), 0), 1890);
    // Then one line state per line of the table (eight), then the time.
    const std::vector<int32_t> types = sent.SentTypes();
    // One position list, eight line states and one time message.
    ASSERT_EQ(types.size(), 10u);
    EXPECT_EQ(std::count(types.begin(), types.end(), 19), 8);
    EXPECT_EQ(types.back(), 25);
}

}  // namespace
