/*
 * Drives CNetworkManagerDlg, the position's link to the server, in two ways. NetworkLinkStateTest
 * passes datagrams and tick times straight into OnDatagram and OnTimer, so timeouts and size
 * limits are checked without a socket or real waiting. NetworkLinkRoadTest runs the link against
 * CNetServerSim over loopback, calling Create first and then pumping until the expected traffic or
 * post has come. Both read the outcome from the posts gathered in m_posts, from the link's
 * getters, and from the bytes built, stored or received. Offsets count from the datagram's start,
 * where a 4-byte type and a 4-byte payload length come first.
 */
#include <gtest/gtest.h>

#include <QHostAddress>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/server/CallDatagrams.h"
#include "runtime/keys/server/KeyServerMessages.h"
#include "runtime/keys/server/RecordingUploadPaths.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "tests/netserver/CNetServerSim.h"
#include "tests/runtime_keys_server/CServerLinkTestFixture.h"
#include "tests/support/CClockGuard.h"

namespace {

using Sim = CNetServerSim;
namespace fs = std::filesystem;

// Cuts the field at its first zero; with no zero, find gives npos and substr keeps the full width.
// Nothing checks that at + width lies within bytes, so the tests assert the datagram's size before
// they read fields from it.
std::string LinkTextAt(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), width);
    return text.substr(0, text.find('\0'));
}

uint32_t LinkIntAt(const std::vector<uint8_t>& bytes, size_t at) {
    return ServerDatagram::GetInt32(bytes, at);
}

// A link whose datagrams are handed to it directly, as if from `sender`.
class NetworkLinkStateTest : public CServerLinkTest {
protected:
    // m_posts and Settings() belong to the base fixture, so they exist before m_link is built from
    // them. The last two arguments come back in the registration at offsets 86 and 90, here 1 and
    // 0.
    NetworkLinkStateTest() : m_link(&m_posts, Settings()) { m_link.SetPositionInfo("POS1", 0x34, 1, 0); }

    // The default address and port are the sender this link accepts; the sender cases below change
    // one of them at a time. now is in milliseconds on the same scale as OnTimer, so a test sets
    // the silence between two events simply by the numbers it passes.
    void Hear(std::vector<uint8_t> bytes, uint32_t now, const char* address = "127.0.0.1",
              uint16_t port = 10001) {
        m_link.OnDatagram(bytes, QHostAddress(QString::fromLatin1(address)), port, now);
    }
    void LogIn(uint32_t now, const std::string& folder = {}, int32_t disk = 1) {
        // 267 bytes is the shortest login answer the link takes: 8 of header, 4 for the logging
        // disk flag at offset 8, and 255 for the folder at offset 12.
        std::vector<uint8_t> answer = Sim::Make(1, 267);
        ServerDatagram::PutInt32(answer, 8, static_cast<uint32_t>(disk));
        ServerDatagram::PutText(answer, 12, 255, folder);
        Hear(answer, now);
    }

    CNetworkManagerDlg m_link;
};

TEST_F(NetworkLinkStateTest, RegistrationAndKeepAliveReplyCarryTheirFieldsAtTheirOffsets) {
    // Holds the wall clock at 1700000000, so that the log-on time SetOperator leaves in the
    // registration at offset 82 can be compared exactly.
    CClockGuard clock(0, 1700000000);
    m_link.SetOperator("jsmith", "John Smith");
    const std::vector<uint8_t> reg = m_link.BuildRegistration();
    // The fields add up without gaps: 8 header + 24 position + 2 address + 16 login + 32 name + 4
    // time + 4 + 4 flags + 32 computer name = 126. The length at offset 4 leaves out the header,
    // hence 126 - 8 = 118.
    ASSERT_EQ(reg.size(), 126u);
    EXPECT_EQ(LinkIntAt(reg, 0), 0u);
    EXPECT_EQ(LinkIntAt(reg, 4), 118u);
    EXPECT_EQ(LinkTextAt(reg, 8, 24), "POS1");
    // The address takes two bytes, low byte first, so the login name after it starts at 34, which
    // is not a multiple of four. Fields have to be read by byte offset, not through an aligned
    // struct.
    EXPECT_EQ(reg[32] | reg[33] << 8, 0x34);
    EXPECT_EQ(LinkTextAt(reg, 34, 16), "jsmith");
    EXPECT_EQ(LinkTextAt(reg, 50, 32), "John Smith");
    EXPECT_EQ(LinkIntAt(reg, 82), 1700000000u);
    EXPECT_EQ(LinkIntAt(reg, 86), 1u);
    EXPECT_EQ(LinkIntAt(reg, 90), 0u);
    EXPECT_EQ(LinkTextAt(reg, 94, 32), "DISPATCH-PC-7");

    m_link.ClearOperator();
    // With no operator the time field goes back to 0, which tells an unattended position from one
    // where somebody is logged on.
    EXPECT_EQ(LinkIntAt(m_link.BuildRegistration(), 82), 0u);
    EXPECT_EQ(m_link.GetOperatorName(), "Unknown");

    const std::vector<uint8_t> reply = m_link.BuildKeepAliveReply();
    ASSERT_EQ(reply.size(), 40u);
    EXPECT_EQ(LinkIntAt(reply, 0), 3u);
    EXPECT_EQ(LinkIntAt(reply, 4), 32u);
    EXPECT_EQ(LinkTextAt(reply, 8, 32), "POS1");
}

TEST_F(NetworkLinkStateTest, LogOnCarriesTheFirstSixteenCharactersOfALongLoginName) {
    m_link.SetOperator("abcdefghijklmnopqrst", "Operator Twenty");
    const std::vector<uint8_t> on = m_link.BuildLogOn(true);
    ASSERT_EQ(on.size(), 86u);
    EXPECT_EQ(LinkIntAt(on, 0), 4u);
    EXPECT_EQ(LinkIntAt(on, 4), 78u);
    // The name fills its 16-byte field completely, "p" being the sixteenth character, and no
    // terminating zero is left. The raw bytes are compared so that a name cut to 15 characters
    // plus a zero would fail.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&on[34]), 16), "abcdefghijklmnop");
    EXPECT_EQ(LinkTextAt(on, 50, 32), "Operator Twenty");
    // Log-on and log-off share one datagram layout; only the value at offset 82 tells them apart,
    // 1 for on and 0 for off.
    EXPECT_EQ(LinkIntAt(on, 82), 1u);
    EXPECT_EQ(LinkIntAt(m_link.BuildLogOn(false), 82), 0u);
}

TEST_F(NetworkLinkStateTest, KeepAlivesEveryTenSecondsHoldTheLinkAndAGapEndsItOnce) {
    LogIn(1000);
    ASSERT_TRUE(m_link.IsLoggedIn());
    // Each tick comes 4999 ms after a keep-alive, well inside the allowed silence. Over the whole
    // minute the link stays up only because each keep-alive restarts the count; measured from the
    // login at 1000, the second tick would already be too late.
    for (uint32_t t = 11000; t <= 61000; t += 10000) {
        Hear(Sim::Make(2, 8), t);
        m_link.OnTimer(t + 4999);
    }
    EXPECT_TRUE(m_link.IsLoggedIn());
    EXPECT_EQ(m_posts.Count(NotifyId::ServerNotResponding), 0u);

    // 12.5 s after the last keep-alive (61000) the next tick ends the link.
    m_link.OnTimer(61000 + 12000);
    EXPECT_TRUE(m_link.IsLoggedIn());
    m_link.OnTimer(61000 + 12500);
    EXPECT_FALSE(m_link.IsLoggedIn());
    EXPECT_FALSE(m_link.HasLoggingDisk());
    // Ticks that follow while the link is down must not report the same loss again, so the count
    // stays at 1 until another login has come in between.
    m_link.OnTimer(61000 + 17500);
    m_link.OnTimer(61000 + 22500);
    EXPECT_EQ(m_posts.Count(NotifyId::ServerNotResponding), 1u);
    // A loss counts as the no-login report: 32896 never follows it.
    EXPECT_EQ(m_posts.Count(NotifyId::NoServerLogin), 0u);

    // Back and lost again: one more 32898.
    LogIn(90000);
    m_link.OnTimer(90000 + 12001);
    EXPECT_EQ(m_posts.Count(NotifyId::ServerNotResponding), 2u);
}

TEST_F(NetworkLinkStateTest, NoServerLoginIsPostedOnceWhileTheServerNeverAnswers) {
    // Twelve ticks cover a minute in which nothing is heard. Comparing the complete list of ids
    // shows both that the report came once and that no other post, such as a lost server, went
    // with it.
    for (uint32_t t = 5000; t <= 60000; t += 5000) {
        m_link.OnTimer(t);
    }
    EXPECT_EQ(m_posts.Ids(), std::vector<uint32_t>{NotifyId::NoServerLogin});
}

TEST_F(NetworkLinkStateTest, ALoginLateAfterStartDoesNotCountTheWaitAsSilence) {
    // The registration went unanswered for a minute; the answer itself is
    // the server speaking.
    LogIn(60000);
    m_link.OnTimer(62000);
    EXPECT_TRUE(m_link.IsLoggedIn());
}

TEST_F(NetworkLinkStateTest, DatagramsShorterThanTheirTypeNeedsOrFromOtherSendersAreIgnored) {
    struct SCase {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* address;
        uint16_t port;
        bool posts;
    };
    // The sizes sit on both sides of each limit. Call notes must be exactly 272 bytes, as 273 is
    // refused, while site information and dropped calls have a minimum and may be longer. A
    // datagram of 10001 bytes is refused even though its type needs only the header.
    const std::vector<SCase> cases = {
        {"login answer of 266", Sim::Make(1, 266), "127.0.0.1", 10001, false},
        {"login answer of 267", Sim::Make(1, 267), "127.0.0.1", 10001, true},
        {"call notes of 273", Sim::Make(32, 273), "127.0.0.1", 10001, false},
        {"call notes of 272", Sim::Make(32, 272), "127.0.0.1", 10001, true},
        {"site information of 271", Sim::Make(29, 271), "127.0.0.1", 10001, false},
        {"site information of 300", Sim::Make(29, 300), "127.0.0.1", 10001, true},
        {"dropped calls of 4015", Sim::Make(15, 4015), "127.0.0.1", 10001, false},
        {"dropped calls of 4016", Sim::Make(15, 4016), "127.0.0.1", 10001, true},
        {"logging disk of 11", Sim::Make(5, 11), "127.0.0.1", 10001, false},
        {"download complete of 267", Sim::Make(22, 267), "127.0.0.1", 10001, false},
        {"restart from 127.0.0.2", Sim::Make(24, 8), "127.0.0.2", 10001, false},
        {"restart from another port", Sim::Make(24, 8), "127.0.0.1", 10002, false},
        {"restart from the server", Sim::Make(24, 8), "127.0.0.1", 10001, true},
        {"a header cut short", std::vector<uint8_t>(7, 0), "127.0.0.1", 10001, false},
        {"over the receive buffer", Sim::Make(24, 10001), "127.0.0.1", 10001, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new link for each case keeps a login accepted in one row from affecting the next.
        // m_posts is shared by the rows, so it is emptied just before the datagram is handed over.
        CNetworkManagerDlg link(&m_posts, Settings());
        m_posts.posts.clear();
        link.OnDatagram(c.bytes, QHostAddress(QString::fromLatin1(c.address)), c.port, 100);
        EXPECT_EQ(!m_posts.posts.empty(), c.posts);
    }
}

TEST_F(NetworkLinkStateTest, ServerPagesAndDroppedCallsTravelWithTheirData) {
    std::vector<uint8_t> notes = Sim::Make(32, 272);
    ServerDatagram::PutInt32(notes, 8, 4711);
    // The page's text fills its field with no terminating zero: it is read
    // up to the datagram's end and no further.
    std::fill(notes.begin() + 12, notes.end(), static_cast<uint8_t>('n'));
    Hear(notes, 10);
    ASSERT_EQ(m_posts.posts.size(), 1u);
    // The pointer form of any_cast gives null for a payload of another type, which the assertion
    // below turns into a plain failure instead of an exception. The pointer leads into m_posts, so
    // the page is checked before the next Hear adds a post.
    const auto* page = std::any_cast<SServerPage>(&m_posts.posts[0].payload);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->value, 4711);
    // The text field runs from offset 12 to the end of the datagram: 272 - 12 = 260 characters.
    EXPECT_EQ(page->location, std::string(260, 'n'));

    Hear(Sim::Make(15, 4100), 20);
    const auto* dropped = std::any_cast<SAbandonedCallData>(&m_posts.posts.back().payload);
    ASSERT_NE(dropped, nullptr);
    // The dropped calls are handed on as the whole datagram, header included, and at the length
    // received: 4100 bytes, not the minimum of 4016.
    EXPECT_EQ(dropped->datagram.size(), 4100u);
}

TEST_F(NetworkLinkStateTest, TheServersRecordingsFolderIsUsedOnlyInsideTheMountRoot) {
    LogIn(10, (m_mountRoot / "recordings").string());
    EXPECT_EQ(m_link.GetRecordingFolder(), (m_mountRoot / "recordings").string());
    EXPECT_TRUE(m_link.HasLoggingDisk());

    // Three ways to miss the mount root: an absolute path elsewhere, a path that begins inside and
    // leaves through "..", and a relative path. In each case the login still counts and only the
    // folder is dropped, so the one accepted before must not linger either.
    for (const std::string& folder :
         {std::string("/etc"), (m_mountRoot / ".." / "PROGRAM").string(), std::string("recordings")}) {
        SCOPED_TRACE(folder);
        LogIn(20, folder);
        EXPECT_TRUE(m_link.IsLoggedIn());
        EXPECT_EQ(m_link.GetRecordingFolder(), "");
    }
}

TEST_F(NetworkLinkStateTest, ASummaryMadeWhileTheServerIsSilentWaitsInTheCallInfoFile) {
    const std::vector<uint8_t> first = CallDatagrams::MakeCallSummary("LINE1", false, CTime(100), CTime(200));
    const std::vector<uint8_t> second =
        CallDatagrams::MakeCallSummary("E911-2", true, CTime(300), CTime(400));
    // No login has been heard, so neither summary can go out. The second must be appended behind
    // the first, in the order made, with nothing between the two.
    m_link.SendCallInfo(first);
    m_link.SendCallInfo(second);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWholeFile(CRootFolder::ProgramPath("CallInfo.dat"), stored));
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(stored, expected);
}

TEST_F(NetworkLinkStateTest, ACallRecordWaitsInARecordFileNamedAfterItsRecording) {
    // The name is taken after the last backslash and its extension is replaced, so a Windows path
    // works on this platform too. If no name is left, as with a trailing backslash or a bare
    // ".wav", the result is an empty path.
    EXPECT_EQ(RecordingUploadPaths::MakeClgPath("c:\\x\\call7.wav"),
              RecordingUploadPaths::LocalFolder() / "call7.clg");
    EXPECT_EQ(RecordingUploadPaths::MakeClgPath("call8"), RecordingUploadPaths::LocalFolder() / "call8.clg");
    EXPECT_EQ(RecordingUploadPaths::MakeClgPath("c:\\x\\"), fs::path());
    EXPECT_EQ(RecordingUploadPaths::MakeClgPath("c:\\x\\.wav"), fs::path());

    // A call record is a 488-byte header followed by its text. The recording's name stands at 348
    // and the text's length at 476, so this record is 488 + 5 = 493 bytes long.
    std::vector<uint8_t> record = ServerDatagram::Make(8, 488 + 5);
    ServerDatagram::PutText(record, 348, 128, "c:\\x\\call7.wav");
    ServerDatagram::PutInt32(record, 476, 5);
    // Bytes past what the lengths say are not part of the record.
    record.resize(600, 0xEE);
    fs::create_directories(RecordingUploadPaths::LocalFolder());
    EXPECT_EQ(m_link.SendCallRecording(record), 0);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWholeFile(RecordingUploadPaths::LocalFolder() / "call7.clg", stored));
    // The stored length comes from the header, not from the span passed in: 493 of the 600 bytes
    // are kept and the 0xEE filling is dropped.
    EXPECT_EQ(stored, std::vector<uint8_t>(record.begin(), record.begin() + 493));

    const RecordingUploadPaths::SWavPaths wav = RecordingUploadPaths::MakeWavPaths(
        RecordingUploadPaths::LocalFolder() / "call7.clg", "/mnt/share/rec");
    EXPECT_EQ(wav.local, RecordingUploadPaths::LocalFolder() / "call7.wav");
    EXPECT_EQ(wav.server, "/mnt/share/rec/call7.wav");
}

// A call without a recording: its record (recording name empty) is kept
// under a name of its own made of the time, one file per record.
TEST_F(NetworkLinkStateTest, ACallRecordWithoutARecordingWaitsUnderANameOfItsOwn) {
    // The file name is made of the current time. With the clock held still, the stamp built here
    // and the one the link builds agree, and both records fall into the same second.
    CClockGuard clock(0, 1797415200);
    const CTime now = CTime::GetCurrentTime();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "norecording_%04d%02d%02d_%02d%02d%02d_", now.GetYear(),
                  now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    fs::create_directories(RecordingUploadPaths::LocalFolder());
    std::vector<uint8_t> first = ServerDatagram::Make(8, 488 + 2);
    ServerDatagram::PutInt32(first, 476, 2);
    first[488] = 'A';
    // The two records differ in a single byte and share the same time stamp. The number at the
    // end, 1 and then 2, is what keeps the second from overwriting the first.
    std::vector<uint8_t> second = first;
    second[488] = 'B';
    EXPECT_EQ(m_link.SendCallRecording(first), 0);
    EXPECT_EQ(m_link.SendCallRecording(second), 0);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWholeFile(RecordingUploadPaths::LocalFolder() / (std::string(stamp) + "1.clg"), stored));
    EXPECT_EQ(stored, first);
    ASSERT_TRUE(ReadWholeFile(RecordingUploadPaths::LocalFolder() / (std::string(stamp) + "2.clg"), stored));
    EXPECT_EQ(stored, second);
}

// A call recorded here while the server was away that ends after its return:
// the server lacks the recording, so the record waits beside it and the
// upload is asked for; a record naming the server's folder goes at once.
TEST_F(NetworkLinkStateTest, ARecordOfALocalRecordingWaitsEvenWithTheServerTakingRecords) {
    LogIn(10, (m_mountRoot / "recordings").string());
    ASSERT_TRUE(m_link.HasLoggingDisk());
    fs::create_directories(RecordingUploadPaths::LocalFolder());
    auto record = [](const std::string& recording) {
        std::vector<uint8_t> bytes = ServerDatagram::Make(8, 488 + 3);
        ServerDatagram::PutText(bytes, 348, 128, recording);
        ServerDatagram::PutInt32(bytes, 476, 3);
        return bytes;
    };
    // The login has left posts of its own, so the checks below count from here.
    const size_t postsBefore = m_posts.posts.size();
    const std::vector<uint8_t> local = record((RecordingUploadPaths::LocalFolder() / "call9.wav").string());
    EXPECT_EQ(m_link.SendCallRecording(local), 0);
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadWholeFile(RecordingUploadPaths::LocalFolder() / "call9.clg", stored));
    EXPECT_EQ(stored, local);
    ASSERT_EQ(m_posts.posts.size(), postsBefore + 1);
    EXPECT_EQ(m_posts.posts.back().id, NotifyId::LoggingDiskUpdate);

    // This recording already lies in the folder the server named at login. The record therefore
    // leaves no .clg file behind and asks for no further upload, so the post count stays where it
    // was.
    m_link.SendCallRecording(record((m_mountRoot / "recordings" / "call10.wav").string()));
    EXPECT_FALSE(fs::exists(RecordingUploadPaths::LocalFolder() / "call10.clg"));
    EXPECT_EQ(m_posts.posts.size(), postsBefore + 1);
}

// The link against the stand-in server over the loopback network.
class NetworkLinkRoadTest : public CServerLinkTest {
protected:
    // The simulated server answers registrations with logging disk 1 and a folder inside the mount
    // root, which is what the link needs to accept both.
    NetworkLinkRoadTest() { m_server.SetLoginAnswer(true, 1, (m_mountRoot / "recordings").string()); }

    Sim m_server;
};

TEST_F(NetworkLinkRoadTest, RegistersLogsInAnswersKeepAlivesAndIgnoresForeignSenders) {
    ASSERT_TRUE(m_server.IsBound());
    CNetworkManagerDlg link(&m_posts, Settings(m_server.Port()));
    link.SetPositionInfo("POS1", 0x34, 0, 0);
    ASSERT_TRUE(link.Create());
    ASSERT_TRUE(PumpUntil([&] { return m_posts.Count(NotifyId::ServerLogin) == 1; }));
    ASSERT_EQ(m_server.CountOf(0), 1u);
    EXPECT_EQ(LinkTextAt(m_server.Received(0)[0].bytes, 8, 24), "POS1");
    EXPECT_TRUE(link.IsLoggedIn());
    EXPECT_EQ(link.GetRecordingFolder(), (m_mountRoot / "recordings").string());

    m_server.SendKeepAlive();
    ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(3) == 1; }));
    EXPECT_EQ(m_server.Received(3)[0].bytes.size(), 40u);

    const std::vector<uint8_t> restart = Sim::Make(24, 8);
    m_server.SendForeign(restart, true);
    m_server.SendForeign(restart, false);
    // Sent after the two foreign restarts, as a marker: once its SendPositionData post has
    // arrived, the missing restart post can be taken as ignored rather than merely not yet read.
    m_server.Send(6, 8);
    ASSERT_TRUE(PumpUntil([&] { return m_posts.Count(NotifyId::SendPositionData) == 1; }));
    EXPECT_EQ(m_posts.Count(NotifyId::NetworkRestartPosition), 0u);
}

// A position that takes over control, or hands it on, while the server is
// not answering registers with the flags it holds at that moment.
TEST_F(NetworkLinkRoadTest, EachRegistrationCarriesThePositionsFlagsOfThatMoment) {
    ASSERT_TRUE(m_server.IsBound());
    // Without an answer the link never logs in, so it goes on registering at its ticks, and each
    // registration is a fresh look at the flags.
    m_server.SetLoginAnswer(false, 0, {});
    CPositionState position;
    position.SetOwnAddress(0x34);
    CNetworkManagerDlg::SSettings settings = Settings(m_server.Port());
    // The link keeps this pointer and reads the state again for each registration. position is
    // declared before link and so outlives it.
    settings.positionState = &position;
    CNetworkManagerDlg link(&m_posts, settings);
    link.SetPositionInfo("POS1", 0x34, 0, 0);
    ASSERT_TRUE(link.Create());

    struct SStep {
        void (*change)(CPositionState&);
        uint32_t scp;
        uint32_t temporaryScp;
    };
    // The steps build on each other, as they change the same position. SetScp comes after
    // SetTemporaryScp and must also end the temporary role, which is why the third row expects 1
    // and 0 rather than 1 and 1.
    const SStep steps[] = {
        {[](CPositionState&) {}, 0, 0},
        {[](CPositionState& p) { p.SetTemporaryScp(); }, 0, 1},
        {[](CPositionState& p) { p.SetScp(); }, 1, 0},
        {[](CPositionState& p) { p.ClearScp(); }, 0, 0},
    };
    uint32_t now = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].change(position);
        // The first registration is sent by Create itself. The later ones need a tick, at 5000,
        // 10000 and 15000, made only after the flags have been changed.
        if (i > 0) {
            link.OnTimer(now += 5000);
        }
        ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(0) == i + 1; }));
        const std::vector<uint8_t> reg = m_server.Received(0)[i].bytes;
        EXPECT_EQ(LinkIntAt(reg, 86), steps[i].scp);
        EXPECT_EQ(LinkIntAt(reg, 90), steps[i].temporaryScp);
        EXPECT_EQ(reg[32] | reg[33] << 8, 0x34);
    }
    EXPECT_FALSE(link.IsLoggedIn());
}

}  // namespace

// The stand-in server with a site page answers the request a site
// information key sends for a caller with that page, for the key's group;
// without one it leaves the request unanswered, as a server that has no
// page for the number does.
TEST_F(NetworkLinkRoadTest, TheStandInAnswersASiteInformationRequestWithItsPageForTheGroup) {
    ASSERT_TRUE(m_server.IsBound());
    CNetworkManagerDlg link(&m_posts, Settings(m_server.Port()));
    link.SetPositionInfo("POS1", 0x34, 0, 0);
    ASSERT_TRUE(link.Create());
    ASSERT_TRUE(PumpUntil([&] { return link.IsLoggedIn(); }));

    link.SendToServer(KeyServerMessages::BuildSiteInfoRequest(3, "4065551212"));
    ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(28) == 1; }));
    // An answer would have gone out as the request came in: the link has
    // read it once it has replied to a keep-alive sent after it.
    const size_t replies = m_server.CountOf(3);
    m_server.SendKeepAlive();
    ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(3) == replies + 1; }));
    EXPECT_EQ(m_posts.Count(NotifyId::SiteInformationReady), 0u);

    const std::string page = "c:\\vexl\\pages\\site-info.html";
    m_server.SetSitePage(page);
    link.SendToServer(KeyServerMessages::BuildSiteInfoRequest(3, "4065551212"));
    ASSERT_TRUE(PumpUntil([&] { return m_posts.Count(NotifyId::SiteInformationReady) == 1; }));
    const SServerPage* shown = nullptr;
    // Login and other posts lie in the same list, so the page is looked up by its id.
    for (const auto& post : m_posts.posts) {
        if (post.id == NotifyId::SiteInformationReady) {
            shown = std::any_cast<SServerPage>(&post.payload);
        }
    }
    ASSERT_NE(shown, nullptr);
    // The group number sent with the request comes back as the page's value, which is how the page
    // finds its group.
    EXPECT_EQ(shown->value, 3);
    EXPECT_EQ(shown->location, page);
    EXPECT_EQ(LinkTextAt(m_server.Received(28)[1].bytes, 12, 32), "4065551212");
}
