/*
 * Checks CServerLinkHandlers, the program's side of the server link: the datagrams it builds, the
 * upload of recordings and waiting records, the alarm for a lost server, and the taking over of
 * configuration archives. ServerLinkHandlersTest gives it a recording link and a fake host, and
 * RunUpload passes the copier's posts back to the handlers by hand, so an upload runs step by step
 * without a thread. ServerDownloadTest adds archives on the share. ServerLinkRoadTest lets the
 * handlers make their own link and talk to CNetServerSim over loopback. Files in the local
 * recordings folder and on the mount root carry the state between steps.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <QHostAddress>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/recorder/CFileCopyProcessHndlr.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/server/CallDatagrams.h"
#include "runtime/keys/server/RecordingUploadPaths.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "tests/netserver/CNetServerSim.h"
#include "tests/runtime_keys_server/CServerLinkTestFixture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingNetworkManager.h"
#include "tests/support/CRecordingServices.h"

namespace {

namespace fs = std::filesystem;

// Gives the text up to the first zero, or the full width if there is none. The caller must make
// sure that at + width lies within the bytes, as no check is made here.
std::string HandlersTextAt(std::span<const uint8_t> bytes, size_t at, size_t width) {
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), width);
    return text.substr(0, text.find('\0'));
}

// Makes the parent folders first, so a test can write anywhere below its root. An existing file is
// replaced, and the temporary stream is closed at the end of the statement, so the contents can be
// read back at once.
void WriteHandlersFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be read gives "<missing>" and not an empty string, so a comparison can tell
// it from a file that is there but empty.
std::string ReadHandlersFile(const fs::path& path) {
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("<missing>");
}

// The program's side as the handlers reach it: a copier the test steps by
// hand, a recorder whose idleness the test sets.
class CFakeServerLinkHost : public CServerLinkHost {
public:
    // The copier posts into the same list the fixture watches; RunUpload relies on this to see
    // when a copy has ended.
    explicit CFakeServerLinkHost(CNotificationHost& posts) : copier(nullptr, &posts) {}
    std::string ErrorText(int code, int /*detail*/) override { return "error " + std::to_string(code); }
    CFileCopyProcessHndlr* StartFileCopier() override {
        running = true;
        ++starts;
        return &copier;
    }
    // The copier object lives as long as the host; running only decides whether the handlers can
    // see it. After StopFileCopier they get null, as if none existed, and a later start hands out
    // the same object again.
    CFileCopyProcessHndlr* FileCopier() override { return running ? &copier : nullptr; }
    void StopFileCopier() override { running = false; }
    bool IsTelephoneRecorderIdle() override { return recorderIdle; }
    void ClearRecorderWriteError() override { ++writerCleared; }

    CFileCopyProcessHndlr copier;
    bool running = false;
    int starts = 0;
    bool recorderIdle = true;
    int writerCleared = 0;
};

class ServerLinkHandlersTest : public CServerLinkTest {
protected:
    // Files() is called while the members are still being set up, which works because it uses the
    // base fixture's mount root and no member of this class. m_host is declared ahead of
    // m_handlers, which hold a reference to it, and so is destroyed after them.
    ServerLinkHandlersTest() : m_host(m_posts), m_handlers(m_host, &m_posts, Files()) {
        auto link = std::make_unique<CRecordingNetworkManager>();
        // The handlers take ownership of the link in SetLink, so a plain pointer is kept for the
        // tests to set its flags and read what was sent. It is valid only while the handlers hold
        // this link.
        m_link = link.get();
        m_link->loggedIn = true;
        m_link->loggingDisk = true;
        m_link->recordingFolder = (m_mountRoot / "recordings").string();
        m_handlers.SetLink(std::move(link));
        fs::create_directories(RecordingUploadPaths::LocalFolder());
    }

    CServerLinkHandlers::SFiles Files() const {
        CServerLinkHandlers::SFiles files;
        files.callInfo = CRootFolder::ProgramPath("CallInfo.dat");
        files.abandonedCallInfo = CRootFolder::ProgramPath("AbandonedCallInfo.dat");
        files.mountRoot = m_mountRoot;
        return files;
    }

    // A stored call record of a recording, with its WAV file beside it.
    void AddRecording(const std::string& name, const std::string& audio = "RIFF....WAVE") {
        // The record is 488 + 6 bytes: the text "ALI 1" is five characters, and its terminating
        // zero counts in the length at 476. The name at 348 is the local path of the WAV file,
        // which the upload has to change to the path on the share.
        std::vector<uint8_t> record = ServerDatagram::Make(8, 488 + 6);
        ServerDatagram::PutText(record, 8, 24, "LINE1");
        ServerDatagram::PutText(record, 348, 128,
                                (RecordingUploadPaths::LocalFolder() / (name + ".wav")).string());
        ServerDatagram::PutInt32(record, 476, 6);
        std::copy_n("ALI 1", 6, record.begin() + 488);
        WriteHandlersFile(RecordingUploadPaths::LocalFolder() / (name + ".clg"),
                          std::string(record.begin(), record.end()));
        WriteHandlersFile(RecordingUploadPaths::LocalFolder() / (name + ".wav"), audio);
    }

    // Runs the copy chain as the copy thread and the main frame would: each
    // 32901 posted by the copier is handled, until nothing is left to copy.
    void RunUpload() {
        // The limit turns an upload that never settles into a test failure instead of an endless
        // loop.
        for (int guard = 0; guard < 10000; ++guard) {
            const size_t before = m_posts.posts.size();
            if (m_host.copier.IsBusy()) {
                m_host.copier.CopyStep();
            }
            // No new post means either that the copy needs more steps, so the loop goes on, or
            // that the copier has nothing left, which ends the upload. A handled post may start
            // the next file, so the copier is asked again on the following round.
            if (m_posts.posts.size() == before) {
                if (!m_host.copier.IsBusy()) {
                    return;
                }
                continue;
            }
            if (m_posts.posts.back().id == NotifyId::FileCopyComplete) {
                m_handlers.OnFileCopyComplete();
            } else if (m_posts.posts.back().id == NotifyId::FileCopyError) {
                m_handlers.OnFileCopyError();
            }
        }
        FAIL() << "the upload did not end";
    }

    // Returns copies in the order sent. Call records passed to SendCallRecording are looked up in
    // callRecordings instead, so the tests use this for the other types.
    std::vector<std::vector<uint8_t>> SentOfType(int32_t type) const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& d : m_link->sent) {
            if (ServerDatagram::TypeOf(d) == type) {
                out.push_back(d);
            }
        }
        return out;
    }

    CPositionRuntimeGuard m_runtime;
    CFakeServerLinkHost m_host;
    CServerLinkHandlers m_handlers;
    CRecordingNetworkManager* m_link = nullptr;
};

TEST_F(ServerLinkHandlersTest, ErrorMessageNamesTheCardTypeAndCutsItsTextTo79Characters) {
    const std::string text(90, 'x');
    const std::vector<uint8_t> bytes =
        CServerLinkHandlers::BuildErrorMessage("POS1", 0x34, 1700000000, 10, "E911 CARD", 0x25, 0x1234, text);
    // 8 header + 24 position + 2 address + 4 time + 8 card type + 24 card name + 2 + 4 numbers +
    // 80 text = 156, and the payload length is 156 - 8 = 148.
    ASSERT_EQ(bytes.size(), 156u);
    EXPECT_EQ(ServerDatagram::GetInt32(bytes, 0), 16u);
    EXPECT_EQ(ServerDatagram::GetInt32(bytes, 4), 148u);
    EXPECT_EQ(HandlersTextAt(bytes, 8, 24), "POS1");
    EXPECT_EQ(bytes[32] | bytes[33] << 8, 0x34);
    EXPECT_EQ(ServerDatagram::GetInt32(bytes, 34), 1700000000u);
    EXPECT_EQ(HandlersTextAt(bytes, 38, 8), "QTI");
    EXPECT_EQ(HandlersTextAt(bytes, 46, 24), "E911 CARD");
    EXPECT_EQ(bytes[70] | bytes[71] << 8, 0x25);
    EXPECT_EQ(ServerDatagram::GetInt32(bytes, 72), 0x1234u);
    // The text field is 80 bytes wide but its last byte, 76 + 79 = 155, stays zero. A text of 90
    // characters therefore loses 11, and a reader that looks for the zero always finds it.
    EXPECT_EQ(HandlersTextAt(bytes, 76, 80), std::string(79, 'x'));
    EXPECT_EQ(bytes[155], 0);

    const std::map<int, std::string> texts = {{1, "TRC"},  {2, "PIC"}, {3, "TRI"},    {4, "???"},
                                              {5, "ADC"},  {6, "???"}, {8, "TR-TEL"}, {9, "QPL"},
                                              {10, "QTI"}, {11, "???"}};
    for (const auto& [type, expected] : texts) {
        EXPECT_EQ(CServerLinkHandlers::CardTypeText(type), expected) << type;
    }
}

TEST_F(ServerLinkHandlersTest, DateTestCallAndPositionDatagramsCarryTheirFields) {
    // 2026-03-04 05:06:07 local time, a Wednesday.
    std::tm local{};
    // A std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026. With
    // tm_isdst at -1, mktime works out daylight saving itself, and the test holds in any time
    // zone.
    local.tm_year = 126;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const std::vector<uint8_t> date = CServerLinkHandlers::BuildDateAndTime(std::mktime(&local), 89);
    ASSERT_EQ(date.size(), 24u);
    EXPECT_EQ(ServerDatagram::GetInt32(date, 0), 25u);
    EXPECT_EQ(ServerDatagram::GetInt32(date, 4), 16u);
    // Eight 16-bit values, low byte first: year, month, day of the week with Sunday as 0, day,
    // hour, minute, second and milliseconds. The weekday stands before the day, so 3 is Wednesday
    // and 4 the date. 8 + 8 * 2 gives the 24 bytes.
    const std::vector<uint16_t> fields = {2026, 3, 3, 4, 5, 6, 7, 89};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(date[8 + 2 * i] | date[9 + 2 * i] << 8, fields[i]) << i;
    }

    const std::vector<uint8_t> test = CServerLinkHandlers::BuildTestCall("E911-1", 1700000001);
    ASSERT_EQ(test.size(), 116u);
    EXPECT_EQ(ServerDatagram::GetInt32(test, 0), 27u);
    EXPECT_EQ(ServerDatagram::GetInt32(test, 4), 108u);
    EXPECT_EQ(HandlersTextAt(test, 8, 24), "E911-1");
    EXPECT_EQ(ServerDatagram::GetInt32(test, 32), 1700000001u);
    EXPECT_EQ(HandlersTextAt(test, 36, 80), "E911 Test Call");
    // "E911 Test Call" has 14 characters and starts at 36, so it ends at 50. The remaining 116 -
    // 50 = 66 bytes must be zero, with nothing left over from an earlier use of the memory.
    EXPECT_EQ(std::count(test.begin() + 50, test.end(), 0), 66);

    const std::vector<uint8_t> tscp = CServerLinkHandlers::BuildPositionName(26, "POS1");
    ASSERT_EQ(tscp.size(), 32u);
    EXPECT_EQ(ServerDatagram::GetInt32(tscp, 4), 24u);
    EXPECT_EQ(HandlersTextAt(tscp, 8, 24), "POS1");
}

TEST_F(ServerLinkHandlersTest, RecorderIdleGoesOnlyLoggedInWithoutLoggingDiskAndWithTheRecorderIdle) {
    struct SCase {
        bool loggedIn;
        bool disk;
        bool idle;
        bool sent;
    };
    // The first case meets the three conditions, and each of the others breaks just one of them,
    // so a condition left out of KeepAliveStep shows up in its own row.
    for (const SCase& c : {SCase{true, false, true, true}, SCase{false, false, true, false},
                           SCase{true, true, true, false}, SCase{true, false, false, false}}) {
        m_link->sent.clear();
        m_link->loggedIn = c.loggedIn;
        m_link->loggingDisk = c.disk;
        m_host.recorderIdle = c.idle;
        m_handlers.KeepAliveStep();
        ASSERT_EQ(m_link->sent.size(), c.sent ? 1u : 0u) << c.loggedIn << c.disk << c.idle;
        if (c.sent) {
            // The message is a bare 8-byte header; its type 33 says everything.
            EXPECT_EQ(m_link->sent[0], ServerDatagram::Make(33, 8));
        }
    }
}

TEST_F(ServerLinkHandlersTest, LinkLossRaisesServerNotRespondingAndTheLoginClearsIt) {
    CRecordingServices log;
    const std::string own = std::to_string(ThePositionState().GetOwnAddress());
    m_link->loggingDisk = false;
    m_handlers.OnServerLinkDown();
    m_handlers.OnServerLinkDown();
    m_handlers.OnServerLinkUp();
    // A login with nothing lost before clears nothing.
    m_handlers.OnServerLinkUp();
    // Each call of OnServerLinkDown raises number 229 again for the position's own address, but
    // one login clears it, and only if a loss came before. Hence two raises and a single clear for
    // two calls of each handler.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"R229@" + own, "R229@" + own, "C229@" + own}));
}

TEST_F(ServerLinkHandlersTest, AHundredAndFiftyRecordingsGoUpInTwoBatchesThenTheWaitingRecords) {
    for (int i = 0; i < 150; ++i) {
        char name[16];
        // Three digits with leading zeros make the order by name the same as the order by number.
        // The checks on the first and the last record sent depend on it.
        std::snprintf(name, sizeof name, "call%03d", i);
        AddRecording(name, "audio " + std::to_string(i));
    }
    const std::vector<uint8_t> summary = CallDatagrams::MakeCallSummary("LINE1", false, CTime(10), CTime(20));
    WriteHandlersFile(CRootFolder::ProgramPath("CallInfo.dat"), std::string(summary.begin(), summary.end()));
    const std::vector<uint8_t> abandoned = ServerDatagram::Make(12, 612);
    WriteHandlersFile(CRootFolder::ProgramPath("AbandonedCallInfo.dat"),
                      std::string(abandoned.begin(), abandoned.end()));

    m_handlers.OnServerLinkUp();
    // One batch holds at most 100 recordings. The other 50 are picked up by a new search of the
    // folder once the first batch is through, which RunUpload brings about through the handlers.
    ASSERT_EQ(m_handlers.UploadList().size(), 100u);
    RunUpload();

    ASSERT_EQ(m_link->callRecordings.size(), 150u);
    const fs::path share = m_mountRoot / "recordings";
    // The name inside the record now points to the share. The server would have no use for the
    // local path the record was stored with.
    EXPECT_EQ(HandlersTextAt(m_link->callRecordings[0], 348, 128), (share / "call000.wav").string());
    EXPECT_EQ(HandlersTextAt(m_link->callRecordings[149], 348, 128), (share / "call149.wav").string());
    // The record goes as long as its lengths say: 488 + 6.
    EXPECT_EQ(m_link->callRecordings[0].size(), 2500u);
    EXPECT_EQ(ReadHandlersFile(share / "call042.wav"), "audio 42");
    // Once a recording has gone up, both its WAV and its .clg file must be gone from the local
    // folder, or the next search would find and send it again.
    EXPECT_FALSE(fs::exists(RecordingUploadPaths::LocalFolder() / "call042.wav"));
    EXPECT_FALSE(fs::exists(RecordingUploadPaths::LocalFolder() / "call042.clg"));
    // The summary follows the recordings; the abandoned calls wait for the
    // controlling position.
    ASSERT_EQ(SentOfType(9).size(), 1u);
    EXPECT_EQ(SentOfType(9)[0], summary);
    EXPECT_FALSE(fs::exists(CRootFolder::ProgramPath("CallInfo.dat")));
    EXPECT_TRUE(SentOfType(12).empty());
    EXPECT_TRUE(fs::exists(CRootFolder::ProgramPath("AbandonedCallInfo.dat")));
    EXPECT_FALSE(m_host.running);

    // As temporary controlling position this one may now send the abandoned calls, so the next
    // login sends the file that was held back and deletes it.
    ThePositionState().SetTemporaryScp();
    m_handlers.OnServerLinkUp();
    EXPECT_EQ(SentOfType(12).size(), 1u);
    EXPECT_FALSE(fs::exists(CRootFolder::ProgramPath("AbandonedCallInfo.dat")));
}

TEST_F(ServerLinkHandlersTest, ARecordLongerThanItsFileIsSetAsideAndTheUploadGoesOn) {
    AddRecording("call1");
    AddRecording("call2");
    AddRecording("call3");
    // call2's lengths claim more text than its file holds.
    std::vector<uint8_t> bad = ServerDatagram::Make(8, 488 + 6);
    // The header now claims 488 + 900 = 1388 bytes while the file holds 494, so the record cannot
    // be taken as it stands.
    ServerDatagram::PutInt32(bad, 476, 900);
    const fs::path badClg = RecordingUploadPaths::LocalFolder() / "call2.clg";
    WriteHandlersFile(badClg, std::string(bad.begin(), bad.end()));

    m_handlers.StartRecordingUpload();
    RunUpload();
    ASSERT_EQ(m_link->callRecordings.size(), 2u);
    // Renaming takes the record out of later searches for .clg files but keeps its contents. Its
    // WAV stays in the local folder, as no record goes up for it, and call3 shows that the batch
    // did not stop there.
    EXPECT_TRUE(fs::exists(RecordingUploadPaths::LocalFolder() / "call2.clg.bad"));
    EXPECT_TRUE(fs::exists(RecordingUploadPaths::LocalFolder() / "call2.wav"));
    EXPECT_TRUE(fs::exists(m_mountRoot / "recordings" / "call3.wav"));
}

// A damaged record that cannot be renamed (its ".bad" name taken by a
// folder) is passed by for the rest of the run: the others go, the waiting
// summary follows, and no later search tries it again.
TEST_F(ServerLinkHandlersTest, ADamagedRecordThatCannotBeRenamedIsPassedByForTheRun) {
    AddRecording("call1");
    AddRecording("call3");
    std::vector<uint8_t> bad = ServerDatagram::Make(8, 488 + 6);
    ServerDatagram::PutInt32(bad, 476, 900);
    const fs::path badClg = RecordingUploadPaths::LocalFolder() / "call2.clg";
    WriteHandlersFile(badClg, std::string(bad.begin(), bad.end()));
    // A file cannot be renamed onto an existing folder, so setting the record aside fails and the
    // file stays under its .clg name, where each new search would meet it again.
    fs::create_directories(RecordingUploadPaths::LocalFolder() / "call2.clg.bad");
    const std::vector<uint8_t> summary = CallDatagrams::MakeCallSummary("LINE1", false, CTime(10), CTime(20));
    WriteHandlersFile(CRootFolder::ProgramPath("CallInfo.dat"), std::string(summary.begin(), summary.end()));

    m_handlers.StartRecordingUpload();
    RunUpload();
    ASSERT_EQ(m_link->callRecordings.size(), 2u);
    EXPECT_TRUE(fs::exists(badClg));
    EXPECT_TRUE(fs::is_directory(RecordingUploadPaths::LocalFolder() / "call2.clg.bad"));
    // The summaries go only after the recordings are done, so one sent summary shows that the
    // stuck record did not hold up the end of the upload.
    EXPECT_EQ(SentOfType(9).size(), 1u);
    EXPECT_FALSE(m_host.running);

    // The next login finds only that record: nothing goes, nothing waits.
    m_handlers.OnServerLinkUp();
    EXPECT_TRUE(m_handlers.UploadList().empty());
    EXPECT_EQ(m_link->callRecordings.size(), 2u);
    EXPECT_FALSE(m_host.running);
}

// The record of a call without a recording (its recording name empty)
// waits like the others and goes up alone, with no WAV to copy, in its
// place among the recordings (by name); the waiting summaries follow. While the
// server takes no records it stays. The link gets the record as long as its
// header and texts say: its file here runs on past the longest record.
TEST_F(ServerLinkHandlersTest, ARecordWithoutARecordingGoesUpWithoutAWav) {
    AddRecording("call1");
    std::vector<uint8_t> unrecorded = ServerDatagram::Make(8, 488 + 6);
    ServerDatagram::PutText(unrecorded, 8, 24, "LINE2");
    ServerDatagram::PutInt32(unrecorded, 476, 6);
    std::copy_n("ALI 2", 6, unrecorded.begin() + 488);
    const fs::path alone = RecordingUploadPaths::LocalFolder() / "norecording_20261216_101500_1.clg";
    std::string file(unrecorded.begin(), unrecorded.end());
    // The file is made longer than the most the handlers read from a record file. The surplus must
    // neither get the record refused as damaged nor be sent along with it.
    file.resize(CServerLinkHandlers::kClgReadMax + 500, 'x');
    WriteHandlersFile(alone, file);
    const std::vector<uint8_t> summary = CallDatagrams::MakeCallSummary("LINE2", false, CTime(10), CTime(20));
    WriteHandlersFile(CRootFolder::ProgramPath("CallInfo.dat"), std::string(summary.begin(), summary.end()));

    // The logging disk and folder stay set while only the login is missing. The record needs no
    // WAV copied, so it must be held back by the login check alone.
    m_link->loggedIn = false;
    m_handlers.StartRecordingUpload();
    EXPECT_TRUE(m_link->callRecordings.empty());
    EXPECT_TRUE(fs::exists(alone));

    m_link->loggedIn = true;
    m_handlers.StartRecordingUpload();
    RunUpload();
    ASSERT_EQ(m_link->callRecordings.size(), 2u);
    // "call1" sorts before "norecording_", so the recording goes first although both wait in the
    // same folder.
    EXPECT_EQ(HandlersTextAt(m_link->callRecordings[0], 348, 128),
              (m_mountRoot / "recordings" / "call1.wav").string());
    // Just the 494 bytes that header and text length account for are handed over; the filling of
    // the file is cut off.
    EXPECT_EQ(m_link->callRecordings[1], unrecorded);
    EXPECT_FALSE(fs::exists(alone));
    EXPECT_TRUE(fs::exists(m_mountRoot / "recordings" / "call1.wav"));
    ASSERT_EQ(SentOfType(9).size(), 1u);
    EXPECT_FALSE(fs::exists(CRootFolder::ProgramPath("CallInfo.dat")));
}

// A record without a recording that the server took but whose file cannot
// be deleted (here a folder stands in its place, not empty) is passed by
// like one sent with its recording: the upload goes on to the others and
// the waiting summary.
TEST_F(ServerLinkHandlersTest, ASentRecordThatCannotBeDeletedLetsTheUploadGoOn) {
    // Swaps the record's file for a folder at the moment of sending, when the handlers have
    // already read it but not yet deleted it. The folder has something in it, so a plain remove
    // fails.
    class CUndeletingLink : public CRecordingNetworkManager {
    public:
        explicit CUndeletingLink(fs::path clg) : m_clg(std::move(clg)) {}
        int SendCallRecording(std::span<const uint8_t> datagram) override {
            // The swap happens once. For the records that follow, the path is no longer a regular
            // file and the call is simply passed on to the base class.
            if (fs::is_regular_file(m_clg)) {
                fs::remove(m_clg);
                fs::create_directories(m_clg / "kept");
            }
            return CRecordingNetworkManager::SendCallRecording(datagram);
        }

    private:
        fs::path m_clg;
    };
    const fs::path alone = RecordingUploadPaths::LocalFolder() / "alone.clg";
    auto link = std::make_unique<CUndeletingLink>(alone);
    link->loggingDisk = true;
    link->recordingFolder = (m_mountRoot / "recordings").string();
    // The tests and SentOfType read through m_link, so it has to follow the change of links;
    // SetLink then takes the new one over.
    m_link = link.get();
    m_handlers.SetLink(std::move(link));

    std::vector<uint8_t> unrecorded = ServerDatagram::Make(8, 488 + 6);
    ServerDatagram::PutText(unrecorded, 8, 24, "LINE2");
    ServerDatagram::PutInt32(unrecorded, 476, 6);
    WriteHandlersFile(alone, std::string(unrecorded.begin(), unrecorded.end()));
    AddRecording("call1");
    const std::vector<uint8_t> summary = CallDatagrams::MakeCallSummary("LINE2", false, CTime(10), CTime(20));
    WriteHandlersFile(CRootFolder::ProgramPath("CallInfo.dat"), std::string(summary.begin(), summary.end()));

    m_handlers.StartRecordingUpload();
    RunUpload();
    // "alone" sorts before "call1", so its failed deletion comes first and the recording after it
    // shows that the upload went on. A count of 2 also shows that the record was not sent a second
    // time.
    ASSERT_EQ(m_link->callRecordings.size(), 2u);
    EXPECT_EQ(m_link->callRecordings[0], unrecorded);
    EXPECT_EQ(HandlersTextAt(m_link->callRecordings[1], 348, 128),
              (m_mountRoot / "recordings" / "call1.wav").string());
    EXPECT_TRUE(fs::is_directory(alone));
    EXPECT_EQ(SentOfType(9).size(), 1u);
    EXPECT_FALSE(m_host.running);
}

// A record kept while a batch is on its way asks for the upload again: the
// batch goes on, each record goes once, and the new one follows.
TEST_F(ServerLinkHandlersTest, ARecordKeptDuringAnUploadGoesOnceAfterTheBatch) {
    AddRecording("call1");
    m_handlers.StartRecordingUpload();
    // call1 must still be on its way when call2 appears, otherwise the request below would just
    // start an ordinary new upload.
    ASSERT_TRUE(m_host.copier.IsBusy());
    AddRecording("call2");
    m_handlers.OnLoggingDiskUpdate();
    RunUpload();
    // The update comes while call1's files are still in the local folder. If it started the batch
    // afresh, call1 could go twice and the count would be 3.
    ASSERT_EQ(m_link->callRecordings.size(), 2u);
    EXPECT_EQ(HandlersTextAt(m_link->callRecordings[0], 348, 128),
              (m_mountRoot / "recordings" / "call1.wav").string());
    EXPECT_EQ(HandlersTextAt(m_link->callRecordings[1], 348, 128),
              (m_mountRoot / "recordings" / "call2.wav").string());
    for (const char* name : {"call1", "call2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(m_mountRoot / "recordings" / (std::string(name) + ".wav")));
        EXPECT_FALSE(fs::exists(RecordingUploadPaths::LocalFolder() / (std::string(name) + ".clg")));
    }
}

TEST_F(ServerLinkHandlersTest, RecordingsStayLocalWithoutAServerFolderInsideTheMountRoot) {
    AddRecording("call1");
    // The login and the logging disk are in order here; only the folder lies outside the mount
    // root. Nothing may be copied or sent then, and both local files have to stay for a later
    // upload.
    m_link->recordingFolder = (m_root / "PROGRAM").string();
    m_handlers.StartRecordingUpload();
    RunUpload();
    EXPECT_TRUE(m_link->callRecordings.empty());
    EXPECT_TRUE(fs::exists(RecordingUploadPaths::LocalFolder() / "call1.wav"));
    EXPECT_TRUE(fs::exists(RecordingUploadPaths::LocalFolder() / "call1.clg"));
}

TEST_F(ServerLinkHandlersTest, ASummaryThatWaitedGoesAfterALoginWithoutLoggingDisk) {
    m_link->loggedIn = false;
    m_link->loggingDisk = false;
    const std::vector<uint8_t> summary = CallDatagrams::MakeCallSummary("LINE2", true, CTime(30), CTime(40));
    // AppendRecord puts the summary into the file the handlers send from, as one that waited for
    // the server.
    ASSERT_TRUE(CallDatagrams::AppendRecord(CRootFolder::ProgramPath("CallInfo.dat"), summary));
    // Still down: the file waits.
    m_handlers.SendCallInfoFile();
    EXPECT_TRUE(fs::exists(CRootFolder::ProgramPath("CallInfo.dat")));

    m_link->loggedIn = true;
    // Summaries need only a login. The logging disk stays off here, so sending them must not
    // depend on an upload of recordings taking place.
    m_handlers.OnServerLinkUp();
    ASSERT_EQ(SentOfType(9).size(), 1u);
    EXPECT_EQ(SentOfType(9)[0], summary);
    EXPECT_FALSE(fs::exists(CRootFolder::ProgramPath("CallInfo.dat")));
}

// The programming data the server leaves on its share.
class ServerDownloadTest : public ServerLinkHandlersTest {
protected:
    // Puts a small known configuration in place, one file in the groups folder and one in a
    // subfolder, so a change at either level shows up in GroupsTree.
    ServerDownloadTest() {
        WriteHandlersFile(m_root / "GROUPS" / "QELMAP.DAT", "old map");
        WriteHandlersFile(m_root / "GROUPS" / "MAIN" / "S1.SCN", "old screen");
    }

    void Download(const fs::path& archive) {
        // 268 bytes are 8 of header and 260 for the archive's path at offset 8. The handlers are
        // called without a path, so they have to get it from the link, which is why the datagram
        // goes there first.
        std::vector<uint8_t> done = CNetServerSim::Make(22, 268);
        ServerDatagram::PutText(done, 8, 260, archive.string());
        m_link->OnDatagram(done, QHostAddress(QHostAddress::LocalHost), 10001, 1);
        m_handlers.OnNetworkDownloadComplete();
    }

    // Every file under the root's groups folder with its contents.
    std::map<std::string, std::string> GroupsTree() const {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(m_root / "GROUPS")) {
            // Folders are listed as well as files, so an archive that left nothing but an empty
            // folder behind would still make the trees differ.
            tree[fs::relative(entry.path(), m_root.Path()).string()] =
                entry.is_regular_file() ? ReadHandlersFile(entry.path()) : "<dir>";
        }
        return tree;
    }

    // Builds an archive with one member under exactly the name given, which ZipConfig would not
    // do. An ASSERT in here ends only this helper and not the calling test.
    static void MakeHostileArchive(const fs::path& path, const std::string& member, const std::string& data) {
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        ASSERT_NE(zip, nullptr);
        // With 0 as its last argument libzip neither copies nor frees the buffer. It reads data
        // when zip_close writes the archive, so the string has to live until then.
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, member.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0);
        // Stored without compression, the data stands in the file byte for byte. The damaged
        // archive further down depends on this to find and change it.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(zip), 0);
    }
};

TEST_F(ServerDownloadTest, ACleanArchiveOnTheShareReplacesTheConfigurationAndIsReported) {
    // The archive the server made of a newer configuration.
    WriteHandlersFile(m_root / "GROUPS" / "QELMAP.DAT", "new map");
    const fs::path archive = m_mountRoot / "PgmFiles.zip";
    ASSERT_EQ(ZipConfig(archive), kZipOk);
    WriteHandlersFile(m_root / "GROUPS" / "QELMAP.DAT", "old map");

    Download(archive);
    EXPECT_EQ(ReadHandlersFile(m_root / "GROUPS" / "QELMAP.DAT"), "new map");
    ASSERT_EQ(SentOfType(23).size(), 1u);
    EXPECT_EQ(SentOfType(23)[0].size(), 32u);
}

TEST_F(ServerDownloadTest, HostileArchivesChangeNothingAndAreNotReported) {
    const std::map<std::string, std::string> before = GroupsTree();
    // The first three names have an accepted ending but lead out of the groups folder, by
    // climbing, by an absolute path, or by ".." behind a proper beginning. The last one lies in
    // the right folder but has an ending that is not configuration.
    const std::vector<std::pair<std::string, std::string>> members = {
        {"../../../etc/passwd.dat", "climbs out"},
        {"/tmp/absolute.dat", "absolute"},
        {"vexl/groups/../../x.dat", "dot dot"},
        {"vexl/groups/run.sh", "not configuration"},
    };
    for (const auto& [member, data] : members) {
        SCOPED_TRACE(member);
        const fs::path archive = m_mountRoot / "hostile.zip";
        MakeHostileArchive(archive, member, data);
        Download(archive);
        EXPECT_EQ(GroupsTree(), before);
    }
    // An archive the server names outside its share is not opened at all.
    WriteHandlersFile(m_root / "GROUPS" / "QELMAP.DAT", "new map");
    // The archive itself is good and made the same way as one that is accepted. Only its place
    // outside the mount root keeps it out; if it were opened, QELMAP.DAT would read "new map".
    const fs::path outside = m_root / "PROGRAM" / "PgmFiles.zip";
    ASSERT_EQ(ZipConfig(outside), kZipOk);
    WriteHandlersFile(m_root / "GROUPS" / "QELMAP.DAT", "old map");
    Download(outside);
    EXPECT_EQ(GroupsTree(), before);
    // A damaged archive (CRC of its one member broken).
    const fs::path damaged = m_mountRoot / "damaged.zip";
    MakeHostileArchive(damaged, "vexl/groups/QELMAP.DAT", "new map");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(damaged, bytes));
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("new map");
    ASSERT_NE(at, std::string::npos);
    // Changes one letter and leaves length and stored CRC as they were, so the archive still opens
    // and the fault shows only when the member's data is checked. The member's name does not
    // contain the text, so the first match is the data.
    bytes[at] = 'N';
    WriteHandlersFile(damaged, std::string(bytes.begin(), bytes.end()));
    Download(damaged);
    EXPECT_EQ(GroupsTree(), before);
    // The server is told of a download only after it has been put in place, so none of the
    // archives above may have caused a type 23 message.
    EXPECT_TRUE(SentOfType(23).empty());
}

}  // namespace

namespace {

// The handlers with a link of their own against the stand-in server.
class ServerLinkRoadTest : public CServerLinkTest {
protected:
    // Handlers that have made their link to the stand-in server, as the
    // start-up does for position "POS1" at 0x34.
    std::unique_ptr<CServerLinkHandlers> LinkedHandlers(CServerLinkHost& host) {
        CServerLinkHandlers::SFiles files;
        files.serverPort = m_server.Port();
        files.localPort = 0;
        files.mountRoot = m_mountRoot;
        auto handlers = std::make_unique<CServerLinkHandlers>(host, &m_posts, files);
        CStartUpNetworkLink::Settings settings;
        settings.serverAddress = kLoopback;
        settings.positionName = "POS1";
        settings.ownAddress = 0x34;
        handlers->Create(settings);
        return handlers;
    }

    CPositionRuntimeGuard m_runtime;
    CNetServerSim m_server;
};

TEST_F(ServerLinkRoadTest, TheLinkMadeAtStartUpRegistersAndCarriesTheOperatorsLogOnAndOff) {
    ASSERT_TRUE(m_server.IsBound());
    // The plain host is enough here, as logging on and off needs neither a copier nor a recorder.
    CServerLinkHost host;
    const std::unique_ptr<CServerLinkHandlers> handlers = LinkedHandlers(host);
    ASSERT_TRUE(handlers->Exists());
    ASSERT_TRUE(PumpUntil([&] { return m_posts.Count(NotifyId::ServerLogin) == 1; }));

    // Both reports are made before anything is pumped. The log-off must carry the name it had when
    // it was made, although the link has forgotten the operator by the time the server reads it.
    handlers->ReportLogin("jsmith", "John Smith");
    handlers->ReportLogout();
    ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(4) == 2; }));
    const std::vector<uint8_t> on = m_server.Received(4)[0].bytes;
    const std::vector<uint8_t> off = m_server.Received(4)[1].bytes;
    ASSERT_EQ(on.size(), 86u);
    EXPECT_EQ(HandlersTextAt(on, 8, 24), "POS1");
    EXPECT_EQ(HandlersTextAt(on, 34, 16), "jsmith");
    EXPECT_EQ(HandlersTextAt(on, 50, 32), "John Smith");
    EXPECT_EQ(ServerDatagram::GetInt32(on, 82), 1u);
    // The log-off still names who left.
    EXPECT_EQ(HandlersTextAt(off, 34, 16), "jsmith");
    EXPECT_EQ(ServerDatagram::GetInt32(off, 82), 0u);
    EXPECT_EQ(handlers->Link()->GetOperatorName(), "Unknown");
}

// A stored record of a call without a recording, its file running on past
// the longest record, reaches the server through the program's own link as
// its header and texts, and its file goes.
TEST_F(ServerLinkRoadTest, AnUnrecordedRecordInALongFileReachesTheServerAsItsRecord) {
    ASSERT_TRUE(m_server.IsBound());
    m_server.SetLoginAnswer(true, 1, (m_mountRoot / "recordings").string());
    std::vector<uint8_t> record = ServerDatagram::Make(8, 488 + 12);
    ServerDatagram::PutText(record, 8, 24, "911 LINE 1");
    // The record has two texts, with their lengths at 476 and 480: "ALI 1" and "TDD 1", each 6
    // bytes with its zero. The literal's own terminator supplies the last of the 12 bytes, which
    // makes the record 488 + 12 = 500 long.
    ServerDatagram::PutInt32(record, 476, 6);
    ServerDatagram::PutInt32(record, 480, 6);
    std::copy_n("ALI 1\0TDD 1", 12, record.begin() + 488);
    std::string file(record.begin(), record.end());
    // The filling is zeros, like the end of the last text, so only the two lengths show where the
    // record stops.
    file.resize(3000, '\0');
    const fs::path clg = RecordingUploadPaths::LocalFolder() / "norecording_20261217_101500_1.clg";
    WriteHandlersFile(clg, file);

    CFakeServerLinkHost host(m_posts);
    const std::unique_ptr<CServerLinkHandlers> handlers = LinkedHandlers(host);
    ASSERT_TRUE(PumpUntil([&] { return m_posts.Count(NotifyId::ServerLogin) == 1; }));
    ASSERT_TRUE(handlers->Link()->HasLoggingDisk());

    // Nothing in this test passes the login post on to the handlers, so the upload is started by
    // hand. There is no WAV to copy, and the copier needs no steps.
    handlers->StartRecordingUpload();
    ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(8) == 1; }));
    // The server gets exactly the 500 bytes of header and texts out of a file of 3000, and the
    // local file is deleted once the record has been sent.
    EXPECT_EQ(m_server.Received(8)[0].bytes, record);
    EXPECT_FALSE(fs::exists(clg));
}

}  // namespace
