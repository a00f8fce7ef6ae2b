/*
 * Checks where call recordings are stored and what they are named, and the bytes of the call
 * records, queue requests and other messages built for the key server. The fixture tests move
 * lines through taking, holding and releasing on a clock that stands still, while a recording
 * network link collects what would be sent. The remaining tests call the message builders and the
 * ALI formatter directly. Both kinds read the result back at fixed offsets with IntAt and TextAt,
 * so a change to a message layout shows up here as a wrong field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/keys/e911/AliPrintRequest.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CallRecord.h"
#include "runtime/keys/server/KeyServerMessages.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRecordingNetworkManager.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Puts four bytes together with the lowest byte first, so 2C 01 00 00 reads as 300. The checked
// at() throws on a message that is too short, which fails the test instead of reading past the
// end.
uint32_t IntAt(const Bytes& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return value;
}

// The text of a field; fails when the field holds no terminating zero.
std::string TextAt(const Bytes& bytes, size_t offset, size_t width) {
    // Iterator arithmetic is unchecked, unlike at() in IntAt, so offset + width has to lie within
    // bytes. This is why tests assert the size of a message before they read its texts.
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(width), uint8_t{0});
    EXPECT_NE(end, begin + static_cast<std::ptrdiff_t>(width)) << "field at " << offset << " not terminated";
    return {begin, end};
}

// The reverse of IntAt, used to write expected messages: Le({14, 8}) gives 0E 00 00 00 08 00 00
// 00.
Bytes Le(std::initializer_list<uint32_t> words) {
    Bytes bytes;
    for (const uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
        }
    }
    return bytes;
}

// A 16-byte ANI spill carrying the ten digits.
std::vector<uint8_t> AniSpill(std::string_view digits) {
    std::vector<uint8_t> spill(16, 0);
    // The digits are stored as values 0 to 9, not as characters, from byte 3 on. For "4065551212"
    // byte 3 holds 4 and byte 12 holds 2, and the other bytes stay zero. Fewer than ten digits
    // make at() throw.
    for (size_t i = 0; i < 10; ++i) {
        spill.at(3 + i) = static_cast<uint8_t>(digits.at(i) - '0');
    }
    return spill;
}

// The controller's services with a server link, a recording mount root
// and a logged-on operator.
class CServerPhoneLineHost : public CRecordingPhoneLineHost {
public:
    // Switching m_hasLink off hides the link but keeps m_link with all it has collected, so a test
    // can still check afterwards that nothing was added.
    CNetworkManagerDlg* GetNetworkLink() override { return m_hasLink ? &m_link : nullptr; }
    fs::path GetRecordingMountRoot() override { return m_mountRoot; }
    std::string GetOperatorName() override { return m_operator; }
    // As the program does: the controller's report reaches its own send.
    void SendCallDataToServer(CPhoneLine& line) override {
        CRecordingPhoneLineHost::SendCallDataToServer(line);
        // The manager is looked up at the time of the call, so this host needs no reference to the
        // manager that is itself given a pointer to the host.
        ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().SendCallDataToServer(line);
    }

    CRecordingNetworkManager m_link;
    bool m_hasLink = true;
    // Empty until a test sets it, which means there is no mount root; recordings then go to the
    // local folder.
    fs::path m_mountRoot;
    std::string m_operator;
};

}  // namespace

// The program folder lives in a fresh root; the clock stands at
// 2026-03-04 05:06:07 local time.
class CallRecordingTest : public CPhoneLineTest {
protected:
    CallRecordingTest() {
        fs::create_directories(m_dir / "PROGRAM");
        m_clock.SetTime(kNow);
        Manager().SetServices(&m_server);
    }

    // Built from local time, so the stamp in the file names is the same in whatever time zone the
    // tests run.
    static inline const int64_t kNow = CTime(2026, 3, 4, 5, 6, 7).GetTime();
    // Time first and then month, day and year: 05:06:07 gives 050607 and 4 March 2026 gives
    // 03042026.
    static constexpr const char* kStamp = "050607_03042026.wav";

    fs::path LocalFolder() const { return m_dir / "PROGRAM" / "recordings"; }
    // A server recording folder inside a mount root, both made.
    fs::path MountServerFolder() {
        // The server folder is used when three things agree: the link reports a logging disk, its
        // folder exists, and that folder lies in the host's mount root. All of them are set here,
        // so a test can spoil one and watch the recording go to the local folder.
        const fs::path folder = m_dir / "mnt" / "server" / "rec";
        fs::create_directories(folder);
        m_server.m_mountRoot = m_dir / "mnt";
        m_server.m_link.loggingDisk = true;
        m_server.m_link.recordingFolder = folder.string();
        return folder;
    }
    std::string MakePath(CPhoneLine* line, int* result = nullptr) {
        // Zero-filled, so a call that fails without writing reads back as an empty text.
        std::array<char, 260> buffer{};
        const int made = Manager().CallRecords().MakeCallRecordingPath(buffer, line);
        if (result != nullptr) {
            *result = made;
        }
        return buffer.data();
    }
    // Changes the line's state first and then reports the line to the manager by name, the order
    // in which the tests imitate a line that has come to this position.
    void TakeLine(const std::string& name) {
        PutOnLine(Line(name));
        Manager().Lines().OnLineTaken(name);
    }
    CRtQtiInfo& Qti() { return *dynamic_cast<CRtQtiInfo*>(Card(kQti)); }
    const std::vector<Bytes>& Records() const { return m_server.m_link.callRecordings; }

    // The order of these members matters: m_root is built from m_dir's path, and on the way out
    // the guard goes before the folder object it points to.
    CTempDir m_dir;
    CRootFolderGuard m_root{m_dir.Path()};
    CRecordingServices m_posts;
    CServerPhoneLineHost m_server;
};

TEST_F(CallRecordingTest, RecordingNamesFollowTheLinesOnLineHere) {
    // No line on line here: only the position and the time stamp, whatever
    // line is given.
    Manager().CallRecords().MakeRecordingName(Line("E0"));
    EXPECT_EQ(Manager().CallRecords().GetRecordingName(), std::string("Console_") + kStamp);

    TakeLine("E0");
    // With no line given, the name takes the line on line here. The letter after it differs by the
    // kind of line: E for E0, S for P1 below.
    Manager().CallRecords().MakeRecordingName(nullptr);
    EXPECT_EQ(Manager().CallRecords().GetRecordingName(), std::string("Console_E0_E_") + kStamp);
    // P1 itself is not on line. A given line is named as soon as this position has some line on
    // line, which here is E0.
    Manager().CallRecords().MakeRecordingName(Line("P1"));
    EXPECT_EQ(Manager().CallRecords().GetRecordingName(), std::string("Console_P1_S_") + kStamp);

    // During a conference: the first own line and "M_", no '_' between.
    Manager().Conference().AddConferenceLine(Line("E0"));
    Manager().CallRecords().MakeRecordingName(Line("P1"));
    EXPECT_EQ(Manager().CallRecords().GetRecordingName(), std::string("Console_E0M_") + kStamp);
}

TEST_F(CallRecordingTest, RecordingPathNeedsTheServerLinkAndFitsItsBuffer) {
    // Having no link is a plain refusal: the result is 0, the stored path is empty and no notice
    // about the local disk is posted.
    m_server.m_hasLink = false;
    int result = -1;
    EXPECT_EQ(MakePath(Line("E0"), &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Manager().CallRecords().GetRecordingPath(), "");
    EXPECT_TRUE(m_posts.Calls().empty());

    m_server.m_hasLink = true;
    // The file name alone has 27 characters, so the path cannot fit in 16. The call returns 0 and
    // leaves an empty text rather than a cut path that would name another file.
    std::array<char, 16> small{};
    EXPECT_EQ(Manager().CallRecords().MakeCallRecordingPath(small, Line("E0")), 0);
    EXPECT_EQ(std::string(small.data()), "");

    const std::string path = MakePath(Line("E0"), &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path, (LocalFolder() / (std::string("Console_") + kStamp)).string());
    std::array<char, 260> copy{};
    // The returned count includes the terminating zero. A buffer of exactly path.size() characters
    // is therefore one too short, and the last check gets 0.
    EXPECT_EQ(Manager().CallRecords().GetRecordingPath(copy), static_cast<int>(path.size() + 1));
    EXPECT_EQ(std::string(copy.data()), path);
    EXPECT_EQ(Manager().CallRecords().GetRecordingPath(std::span<char>(copy).first(path.size())), 0);
}

TEST_F(CallRecordingTest, ServerFolderInsideTheMountRootTakesTheRecording) {
    const fs::path folder = MountServerFolder();
    TakeLine("E1");
    const std::string path = MakePath(Line("E1"));
    EXPECT_EQ(path, (folder / (std::string("Console_E1_E_") + kStamp)).string());
    EXPECT_EQ(Manager().CallRecords().IsRecordingOnServer(), 1);
    // The path is kept with the line as well, because the call record that is sent later takes its
    // recording field from there.
    EXPECT_EQ(CLineCallFields::GetRecordingFile(*Line("E1")), path);
    EXPECT_TRUE(m_posts.Calls().empty());

    // The recorder falls back to the local folder: the path and the line's
    // recording follow.
    Manager().CallRecords().MakeLocalRecordingPath();
    // The file name stays the same and the folder alone changes. If the line kept the old path,
    // its call record would point the server to a file that was not written there.
    const std::string local = (LocalFolder() / (std::string("Console_E1_E_") + kStamp)).string();
    EXPECT_EQ(Manager().CallRecords().GetRecordingPath(), local);
    EXPECT_EQ(Manager().CallRecords().IsRecordingOnServer(), 0);
    EXPECT_EQ(CLineCallFields::GetRecordingFile(*Line("E1")), local);

    // The mount root itself may be the server's folder.
    m_server.m_link.recordingFolder = (m_dir / "mnt").string();
    EXPECT_EQ(MakePath(Line("E1")), (m_dir / "mnt" / (std::string("Console_E1_E_") + kStamp)).string());
    EXPECT_EQ(Manager().CallRecords().IsRecordingOnServer(), 1);
}

TEST_F(CallRecordingTest, ServerFolderOutsideTheMountRootIsNeverUsed) {
    CTempDir outside;
    MountServerFolder();
    // The link's own path begins with the mount root but leads out of it, so comparing the text of
    // the two paths would not be enough to refuse it.
    fs::create_symlink(outside.Path(), m_dir / "mnt" / "link");
    const std::string mnt = (m_dir / "mnt").string();
    // Each row gives the link a folder that must be refused. The last row uses the good folder and
    // takes the mount root away, which shows that the folder is not accepted on its own.
    const struct {
        const char* what;
        std::string folder;
        bool mountRoot;
    } cases[] = {
        {"another folder", outside.Path().string(), true},
        {"dot-dot out", mnt + "/server/../../outside", true},
        {"link out", mnt + "/link", true},
        {"relative", "server/rec", true},
        {"missing", mnt + "/server/gone", true},
        {"no mount root", mnt + "/server/rec", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.m_link.recordingFolder = c.folder;
        m_server.m_mountRoot = c.mountRoot ? m_dir / "mnt" : fs::path();
        int result = 0;
        const std::string path = MakePath(nullptr, &result);
        // A refused server folder is not a failure: the call still returns 1, with a path in the
        // local folder.
        EXPECT_EQ(result, 1);
        EXPECT_EQ(path, (LocalFolder() / (std::string("Console_") + kStamp)).string());
        EXPECT_EQ(Manager().CallRecords().IsRecordingOnServer(), 0);
    }
    // Refusing a folder must leave no trace in it, such as a file made to try whether it can be
    // written.
    EXPECT_TRUE(fs::is_empty(outside.Path()));
}

TEST_F(CallRecordingTest, RecordingOnLocalDiskIsPostedOnceUntilTheServerFolderReturns) {
    // Five paths are made in this test. The first two are local and give one post, the third goes
    // to the server and arms the notice again, and the last two are local and give the second
    // post.
    MakePath(nullptr);  // no logging disk
    MakePath(nullptr);
    const std::string post = "P" + std::to_string(NotifyId::RecordingOnLocalDisk) + ":0";
    EXPECT_EQ(m_posts.Calls(), std::vector<std::string>{post});

    MountServerFolder();
    MakePath(nullptr);
    EXPECT_EQ(Manager().CallRecords().IsRecordingOnServer(), 1);
    m_server.m_link.loggingDisk = false;
    MakePath(nullptr);
    MakePath(nullptr);
    EXPECT_EQ(m_posts.Calls(), (std::vector<std::string>{post, post}));
}

// Position and line names that hold separators.
class HostileNamesTest : public CKeyHandlerTest {
protected:
    HostileNamesTest() {
        AddCard<CPicInfo>("../Pos\\1:", 3, 4);
        // The line gets its name in the model card before Build(), so that the lookup by name in
        // the test finds it under "../a/b".
        AddCard<CQplInfo>("QPL", 2, 6)->GetLineInfo(1)->m_strName = "../a/b";
        Build();
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetCardState(0);
        }
        ThePositionState().SetState(PS_RUNNING);
    }

    CClockGuard m_clock{0, CTime(2026, 3, 4, 5, 6, 7).GetTime()};
    CCapturingTxThread m_tx;
    CTempDir m_dir;
    CRootFolderGuard m_root{m_dir.Path()};
    CRecordingServices m_posts;
    CServerPhoneLineHost m_services;
    // Declared after m_services because it is given a pointer to it.
    CPhoneLineManagerGuard m_manager{&m_services};
};

TEST_F(HostileNamesTest, NamesWithSeparatorsMakeOnePlainComponent) {
    CPhoneLine* line = TheCardTable().FindLineByName("../a/b");
    ASSERT_NE(line, nullptr);
    // The state and the owner are set by hand, since this fixture does not derive from
    // CPhoneLineTest with its PutOnLine.
    line->SetLineState(CPhoneLineManager::kLineOnLine);
    line->SetOnLine(kOwnAddress);
    ThePositionRuntime().Part<CPhoneLineManager>().Lines().OnLineTaken("../a/b");
    std::array<char, 260> buffer{};
    ASSERT_EQ(
        ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().MakeCallRecordingPath(buffer, line), 1);
    // Slash, backslash and colon each become '_': "../Pos\1:" turns into ".._Pos_1_" and "../a/b"
    // into ".._a_b". The dots stay, but without a separator they cannot lead to a parent folder,
    // as the check of the parent path confirms.
    const std::string name = ".._Pos_1__.._a_b_S_050607_03042026.wav";
    EXPECT_EQ(ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().GetRecordingName(), name);
    EXPECT_EQ(fs::path(buffer.data()).filename(), name);
    EXPECT_EQ(fs::path(buffer.data()).parent_path(), CRootFolder::ProgramPath("recordings"));
}

TEST_F(CallRecordingTest, OtherLinesRecordWithoutTextParts) {
    auto& qpl = *dynamic_cast<CRtQplInfo*>(Card(kQpl));
    qpl.SetCallerNumber(0, "4065550001");
    qpl.SetCallerName(0, "SMITH JOHN");
    // The call record takes the operator from the link, whereas the queued call further down takes
    // it from the host's GetOperatorName().
    m_server.m_link.operatorName = "Pat";
    // A line that rings before it is taken is recorded with 1 at offset 168. A line seized without
    // ringing has 0 there, and one picked up from hold has 2.
    Line("P0")->SetRinging(1);
    TakeLine("P0");
    m_clock.AdvanceTime(65);
    Manager().Lines().ReleaseLines();

    ASSERT_EQ(Records().size(), 1U);
    const Bytes& r = Records()[0];
    // With no text parts the record is just its header of 488 bytes. The length at offset 4 leaves
    // out the first two words, which gives 480.
    ASSERT_EQ(r.size(), CallRecord::kHeaderSize);
    EXPECT_EQ(IntAt(r, 0), 8U);
    EXPECT_EQ(IntAt(r, 4), 480U);
    EXPECT_EQ(TextAt(r, 8, 24), "P0");
    // 1 marks a line that is not a 911 line; the E911 record in the hold test has 0 here.
    EXPECT_EQ(IntAt(r, 32), 1U);
    EXPECT_EQ(TextAt(r, 36, 32), "4065550001");
    EXPECT_EQ(IntAt(r, 68), 0U);
    EXPECT_EQ(IntAt(r, 76), static_cast<uint32_t>(kNow));
    EXPECT_EQ(TextAt(r, 80, 24), "Console");
    EXPECT_EQ(TextAt(r, 104, 64), "Pat");
    EXPECT_EQ(IntAt(r, 168), 1U);
    // The clock moved 65 seconds between taking and releasing, so the duration is 65 and the end
    // time at 296 is the start time plus 65.
    EXPECT_EQ(IntAt(r, 172), 65U);
    EXPECT_EQ(TextAt(r, 180, 64), "SMITH JOHN");
    EXPECT_EQ(IntAt(r, 296), static_cast<uint32_t>(kNow + 65));
    // Tells how the call ended: the position's name after a release here, "Hold" when it was put
    // on hold and "Caller" when the caller hung up.
    EXPECT_EQ(TextAt(r, 300, 24), "Console");
    // No recording path was made during this call, so the field is empty.
    EXPECT_EQ(TextAt(r, 348, 128), "");
    // The header ends with the lengths of the ALI text, the TDD characters and the TDD message. A
    // length of 0 means the part is absent.
    EXPECT_EQ(Bytes(r.begin() + 476, r.end()), Le({0, 0, 0}));
}

// A recording path longer than the record's field goes in as far as it
// fits, and the technician is told which path was cut.
TEST_F(CallRecordingTest, ARecordingPathLongerThanItsFieldIsCutAndLogged) {
    // One folder name of 120 characters, together with the temporary root and the file name, makes
    // the path longer than the field can hold.
    const fs::path folder = m_dir / "mnt" / std::string(120, 'r');
    fs::create_directories(folder);
    m_server.m_mountRoot = m_dir / "mnt";
    m_server.m_link.loggingDisk = true;
    m_server.m_link.recordingFolder = folder.string();
    Qti().SetAniData(0, AniSpill("4065551212"));
    Line("E0")->SetRinging(1);
    TakeLine("E0");
    const std::string path = MakePath(Line("E0"));
    // The field has 128 bytes, room for 127 characters and the zero. Without this check the test
    // could pass on a path that was never cut.
    ASSERT_GT(path.size(), 127U);

    // Capturing starts after the path is made, so the one line expected below comes from the
    // release and the record it sends.
    CLogCapture log;
    Manager().Lines().ReleaseLines();
    ASSERT_EQ(Records().size(), 1U);
    EXPECT_EQ(TextAt(Records()[0], 348, 128), path.substr(0, 127));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find(path), std::string::npos);
}

TEST_F(CallRecordingTest, HoldAndPickupSendTwoRecordsOfAnE911Call) {
    Qti().SetAniData(0, AniSpill("4065551212"));
    // "ABCD" and "12345" are dropped by the formatter and CR LF becomes one newline, which leaves
    // the text in ali below.
    Qti().AppendAliText(0, "ABCD911 MAIN ST\r\nHELENA12345");
    Line("E0")->SetRinging(1);
    TakeLine("E0");
    char c = 0;
    Line("E0")->AddTddChar('H', 2, c);
    MakePath(Line("E0"));

    // The call is active for 10 seconds, held for 30 and active again for 5. The second record
    // reports 30 at 176 and 5 at 172, so the duration starts again at the pickup.
    m_clock.AdvanceTime(10);
    Manager().Lines().HoldLine(Line("E0"));
    m_clock.AdvanceTime(30);
    TakeLine("E0");
    m_clock.AdvanceTime(5);
    Manager().Lines().ReleaseLines();

    ASSERT_EQ(Records().size(), 2U);
    const Bytes& held = Records()[0];
    EXPECT_EQ(IntAt(held, 32), 0U);
    EXPECT_EQ(TextAt(held, 36, 32), "4065551212");
    EXPECT_EQ(TextAt(held, 300, 24), "Hold");
    EXPECT_EQ(IntAt(held, 168), 1U);
    EXPECT_EQ(IntAt(held, 176), 0U);
    EXPECT_EQ(TextAt(held, 348, 128), CLineCallFields::GetRecordingFile(*Line("E0")));
    // The formatted ALI text and the received TDD characters; no TDD message.
    const std::string ali = "911 MAIN ST\nHELENA";
    // The ALI text has 18 characters and so counts 19 with its zero, and "H" counts 2. The whole
    // record is 488 + 19 + 2 = 509 bytes, with 501 at offset 4.
    EXPECT_EQ(Bytes(held.begin() + 476, held.begin() + 488),
              Le({static_cast<uint32_t>(ali.size() + 1), 2, 0}));
    EXPECT_EQ(held.size(), 488 + ali.size() + 1 + 2);
    EXPECT_EQ(IntAt(held, 4), held.size() - 8);
    EXPECT_EQ(TextAt(held, 488, ali.size() + 1), ali);
    EXPECT_EQ(TextAt(held, 488 + ali.size() + 1, 2), "H");

    const Bytes& released = Records()[1];
    EXPECT_EQ(IntAt(released, 168), 2U);
    EXPECT_EQ(IntAt(released, 176), 30U);
    EXPECT_EQ(IntAt(released, 172), 5U);
    EXPECT_EQ(TextAt(released, 300, 24), "Console");
}

TEST_F(CallRecordingTest, RecordsFollowTheLineSettingAndTheCallersRelease) {
    // Entry 2 belongs to E1, so these entries count from 1, while the line numbers in the packets
    // count from 0. E2 keeps its setting and still sends a record below.
    dynamic_cast<CQtiInfo*>(Card(kQti))->GetLineInfo(2)->m_nEnableRecording = 0;
    TakeLine("E1");
    Manager().CallRecords().SendCallDataToServer(*Line("E1"));
    EXPECT_TRUE(Records().empty());

    // A seized call keeps its dialed digits, cut to the field; the
    // transfer goes with its time; the caller's release names the caller.
    TakeLine("E2");
    // Both this number and the 30-digit transfer number are longer than their 24-byte fields, so
    // 23 digits of each remain, followed by the zero.
    Manager().Dialer().DialNumber(std::string(127, '7'));
    CLineCallFields::SetTransfer(*Line("E2"), std::string(30, '5'), 777);
    CLineCallFields::SetReleasedByCaller(*Line("E2"), true);
    Line("E2")->SetLineState(CPhoneLineManager::kLineIdle);
    Manager().CallRecords().SendCallDataToServer(*Line("E2"));
    ASSERT_EQ(Records().size(), 1U);
    const Bytes& r = Records()[0];
    EXPECT_EQ(IntAt(r, 168), 0U);
    EXPECT_EQ(TextAt(r, 244, 24), std::string(23, '7'));
    EXPECT_EQ(TextAt(r, 268, 24), std::string(23, '5'));
    EXPECT_EQ(IntAt(r, 292), 777U);
    EXPECT_EQ(TextAt(r, 300, 24), "Caller");

    // Without the link the send does nothing, and the record count stays at 1.
    m_server.m_hasLink = false;
    Manager().CallRecords().SendCallDataToServer(*Line("E2"));
    EXPECT_EQ(Records().size(), 1U);
}

TEST(CallRecordBuild, TextPartsGoInOnlyWhileTheyFit) {
    CallRecord::Fields fields;
    fields.lineName = std::string(40, 'L');
    fields.aliText = std::string(1023, 'A');
    fields.tddChars = std::string(1500, 'C');
    fields.tddMessage = std::string(900, 'M');
    // Filled with a value other than zero, so the checks can tell bytes that Build clears from
    // bytes it never touches.
    Bytes buffer(CallRecord::kBufferSize, 0xEE);
    const size_t total = CallRecord::Build(fields, buffer);
    // 488 + 1024 leaves 988: the characters do not fit, the message does.
    EXPECT_EQ(total, 488U + 1024 + 901);
    EXPECT_EQ(IntAt(buffer, 4), total - 8);
    // A part that does not fit gets length 0, and the next one moves up: the message starts right
    // behind the ALI text, at 488 + 1024. A reader finds the parts by adding up these lengths.
    EXPECT_EQ(Bytes(buffer.begin() + 476, buffer.begin() + 488), Le({1024, 0, 901}));
    EXPECT_EQ(TextAt(buffer, 8, 24), std::string(23, 'L'));
    EXPECT_EQ(buffer.at(488 + 1024), 'M');
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(total), buffer.end(),
                            [](uint8_t b) { return b == 0; }));

    // Smaller than the header, so nothing can be built: the result is 0, yet the buffer is still
    // cleared.
    Bytes tiny(100, 0xEE);
    EXPECT_EQ(CallRecord::Build(fields, tiny), 0U);
    EXPECT_TRUE(std::all_of(tiny.begin(), tiny.end(), [](uint8_t b) { return b == 0; }));
}

TEST(FormatAliText, ShapesTheTextForTheServer) {
    const std::string x40(40, 'x');
    // Nine characters are exactly the four and five that are dropped, so nothing is left. A break
    // swallows one CR or LF right after it, which is why three CR in a row give two newlines. A
    // line of exactly 32 that ends in its own break gets no second newline.
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"first 4 and last 5 dropped", "1234ABC12345", "ABC"},
        {"too short", "123456789", ""},
        {"CR LF is one newline", "1234A\r\nB\n\rC\r\r\rD12345", "A\nB\nC\n\nD"},
        {"a newline after 32 in a line", "1234" + x40 + "12345",
         std::string(32, 'x') + "\n" + std::string(8, 'x')},
        {"none before a break", "1234" + std::string(32, 'x') + "\rY12345", std::string(32, 'x') + "\nY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<char, 1024> out{};
        const size_t n = CPhoneCallRecords::FormatAliText(out, c.text, out.size());
        // The returned count leaves out the terminating zero, which stands at out[n].
        EXPECT_EQ(std::string(out.data(), n), c.expected);
        EXPECT_EQ(out.at(n), '\0');
    }
}

TEST(FormatAliText, StopsAtTheSizeAndTheBuffer) {
    // Lines of 32 grow by a newline each: the output stops at 1023.
    const std::string text = "1234" + std::string(3000, 'y');
    std::array<char, 1024> out{};
    EXPECT_EQ(CPhoneCallRecords::FormatAliText(out, text, 4000), 1023U);
    EXPECT_EQ(out.at(1023), '\0');
    // The text is taken up to size - 1 characters: 99 - 4 - 5 = 90 copied.
    std::array<char, 1024> out2{};
    const size_t n = CPhoneCallRecords::FormatAliText(out2, text, 100);
    // Counts the 'y' alone, because the newlines put in after 32 and 64 characters also count
    // towards n.
    EXPECT_EQ(std::count(out2.begin(), out2.begin() + static_cast<std::ptrdiff_t>(n), 'y'), 90);
    std::array<char, 10> small{};
    // The buffer limits the output even when the size given is larger: nine characters and the
    // zero.
    EXPECT_EQ(CPhoneCallRecords::FormatAliText(small, text, 1024), 9U);
    EXPECT_EQ(small.at(9), '\0');
}

TEST_F(CallRecordingTest, QueueRequestsGoOnlyWhileLoggedIn) {
    m_server.m_operator = "Pat";
    Manager().CallRecords().SendQueueEventToServer(3, 7);
    Manager().CallRecords().SendQueuedCall("(406)555-1212");
    // An empty number sends nothing, so two messages are expected from these three calls.
    Manager().CallRecords().SendQueuedCall("");
    ASSERT_EQ(m_server.m_link.sent.size(), 2U);
    EXPECT_EQ(m_server.m_link.sent[0], Le({14, 8, 3, 7}));
    const Bytes& queued = m_server.m_link.sent[1];
    // The two leading words take 8 bytes; number 32, position 24, operator 32 and time 4 make up
    // the 92 given as length.
    ASSERT_EQ(queued.size(), 100U);
    EXPECT_EQ(IntAt(queued, 0), 13U);
    EXPECT_EQ(IntAt(queued, 4), 92U);
    EXPECT_EQ(TextAt(queued, 8, 32), "4065551212");
    EXPECT_EQ(TextAt(queued, 40, 24), "Console");
    EXPECT_EQ(TextAt(queued, 64, 32), "Pat");
    EXPECT_EQ(IntAt(queued, 96), static_cast<uint32_t>(kNow));
    EXPECT_EQ(Manager().CallRecords().IsServerLoggedIn(), 1);

    // A link that is present but not logged in blocks both requests, just as a missing link does
    // after it.
    m_server.m_link.loggedIn = false;
    Manager().CallRecords().SendQueueEventToServer(3, 7);
    Manager().CallRecords().SendQueuedCall("4065551212");
    m_server.m_hasLink = false;
    Manager().CallRecords().SendQueueEventToServer(3, 7);
    EXPECT_EQ(m_server.m_link.sent.size(), 2U);
    EXPECT_EQ(Manager().CallRecords().IsServerLoggedIn(), 0);
}

TEST(KeyServerMessages, SmallRequestsByteForByte) {
    Bytes site = Le({28, 36, 5});
    Bytes notes = Le({31, 36, 0});
    for (Bytes* b : {&site, &notes}) {
        const std::string number = "4065551212";
        b->insert(b->end(), number.begin(), number.end());
        // Pads the number to its 32-byte field: 12 + 32 = 44 bytes, of which 36 follow the first
        // two words.
        b->resize(44, 0);
    }
    EXPECT_EQ(KeyServerMessages::BuildSiteInfoRequest(5, "4065551212"), site);
    EXPECT_EQ(KeyServerMessages::BuildCallNotesRequest("4065551212"), notes);
    // A number longer than its field keeps its zero.
    const Bytes cut = KeyServerMessages::BuildCallNotesRequest(std::string(40, '9'));
    EXPECT_EQ(TextAt(cut, 12, 32), std::string(31, '9'));

    // The queued call drops '(', ')' and '-' of its first 31 characters only.
    const std::string longNumber = "(406)555-1212-" + std::string(20, '1') + "-(9)";
    const Bytes queued = KeyServerMessages::BuildQueuedCall(longNumber, "Console", "", 9);
    EXPECT_EQ(TextAt(queued, 8, 32), "4065551212" + std::string(17, '1'));
    EXPECT_EQ(TextAt(queued, 64, 32), "");
}

TEST(KeyServerMessages, CallNotesLayout) {
    KeyServerMessages::CallNotes in;
    in.lineName = "E0";
    in.positionName = "Console";
    in.operatorName = "Pat";
    in.notes = std::string(3000, 'n');
    in.callTime = 111;
    in.sentTime = 222;
    const Bytes b = KeyServerMessages::BuildCallNotes(in);
    // 8 + 24 + 24 + 32 + 2048 + 4 + 4 = 2144. The notes are cut to 2047 characters so that their
    // field keeps its zero.
    ASSERT_EQ(b.size(), 2144U);
    EXPECT_EQ(IntAt(b, 0), 30U);
    EXPECT_EQ(IntAt(b, 4), 2136U);
    EXPECT_EQ(TextAt(b, 8, 24), "E0");
    EXPECT_EQ(TextAt(b, 32, 24), "Console");
    EXPECT_EQ(TextAt(b, 56, 32), "Pat");
    EXPECT_EQ(TextAt(b, 88, 2048), std::string(2047, 'n'));
    EXPECT_EQ(IntAt(b, 2136), 111U);
    EXPECT_EQ(IntAt(b, 2140), 222U);
}

TEST(KeyServerMessages, AliPrintRequestCutsItsFieldsAndFitsItsParts) {
    SAliPrintRequest in;
    in.fax = 1;
    in.faxNumber = std::string(30, '5');
    in.lineName = "E0";
    in.numberText = "(406)555-1212/(406)555-1234";
    in.eventTime = 1234;
    in.groupName = "Group 1";
    in.positionName = "Console";
    in.operatorName = "Pat";
    in.aliText = std::string(1023, 'A');
    in.tddCharacters = std::string(600, 'C');
    in.tddMessage = std::string(626, 'M');  // ends one short of 2500
    in.message = "hi";
    const Bytes b = BuildAliPrintRequest(in);
    EXPECT_EQ(IntAt(b, 0), 10U);
    EXPECT_EQ(IntAt(b, 8), 1U);
    EXPECT_EQ(TextAt(b, 12, 24), std::string(23, '5'));
    EXPECT_EQ(TextAt(b, 36, 24), "E0");
    EXPECT_EQ(TextAt(b, 60, 32), "(406)555-1212/(406)555-1234");
    EXPECT_EQ(IntAt(b, 92), 1234U);
    EXPECT_EQ(Bytes(b.begin() + 96, b.begin() + 120), Bytes(24, 0));
    EXPECT_EQ(TextAt(b, 120, 24), "Group 1");
    EXPECT_EQ(TextAt(b, 144, 24), "Console");
    EXPECT_EQ(TextAt(b, 168, 64), "Pat");
    // 248 + 1024 + 601 + 627 = 2500 is not below 2500: the message goes in
    // and the TDD message stays out.
    EXPECT_EQ(Bytes(b.begin() + 232, b.begin() + 248), Le({1024, 601, 0, 3}));
    // Each length counts the zero of its part, so "hi" takes 3 bytes and stands directly behind
    // the TDD characters, where the omitted TDD message would have started.
    EXPECT_EQ(b.size(), 248U + 1024 + 601 + 3);
    EXPECT_EQ(IntAt(b, 4), b.size() - 8);
    EXPECT_EQ(TextAt(b, 248 + 1024 + 601, 3), "hi");

    // A print request leaves the fax number out.
    in.fax = 0;
    const Bytes print = BuildAliPrintRequest(in);
    EXPECT_EQ(IntAt(print, 8), 0U);
    // in.faxNumber is still set, so the empty field follows from the fax flag alone.
    EXPECT_EQ(TextAt(print, 12, 24), "");
}
