/*
 * Drives CPositionState through its public calls and checks return codes, copied buffers and
 * stored file times. Each test builds its own state object, so defaults can be checked before
 * anything is set. Some results also depend on data outside that object: the local CIC info of
 * ThePositionRuntime, the program's card table, and the root folder. The PositionFilesTest tests
 * take the table and a fresh root from their fixture. Time comes from a clock guard where a test
 * needs it, so no test sleeps.
 */
#include "runtime/core/app/CPositionState.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/FileSystem.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTempDir.h"

// The guard starts the ticks at 1000. The second request comes at 11000 and is refused while the
// first is still unanswered; the third comes at 17000, 16000 ticks after the first, and replaces
// it together with its number.
TEST(PositionStateTest, AliRequestHoldAndCopies) {
    CClockGuard clock(1000);
    CPositionState ps;
    EXPECT_EQ(ps.StartAliRequest(2, "5551234"), 1);
    clock.AdvanceTicks(10000);
    EXPECT_EQ(ps.StartAliRequest(3, "5559999"), 0);  // 10 s later: refused
    clock.AdvanceTicks(6000);
    EXPECT_EQ(ps.StartAliRequest(3, "555123456789"), 1);  // 16 s later: accepted

    char text[32];
    char number[10];
    EXPECT_EQ(ps.TakeAliData(text, sizeof text, number, sizeof number), 0);  // no text yet
    // 1200 characters go in and 1023 come out, although the destination has room for 2000. The
    // limit is therefore in the state's own text, not in the caller's buffer.
    ps.AppendAliText(std::string(600, 'a'), 600);
    ps.AppendAliText(std::string(600, 'b'), 600);
    std::vector<char> all(2000);
    std::vector<char> num(40);
    EXPECT_EQ(ps.TakeAliData(all.data(), all.size(), num.data(), num.size()), 1);
    EXPECT_EQ(std::string(all.data()).size(), 1023u);
    EXPECT_EQ(std::string(num.data()), "555123456789");
    EXPECT_EQ(ps.IsAliPending(), 0);

    // The clock has not moved since the last accepted request, yet this one is taken at once:
    // fetching the data ended the pending request, and with it the hold.
    EXPECT_EQ(ps.StartAliRequest(1, "555123456789"), 1);
    ps.AppendAliText("x", 1);
    EXPECT_EQ(ps.TakeAliData(text, sizeof text, number, sizeof number), 1);
    EXPECT_STREQ(number, "555123456");  // 9 digits in a 10-byte destination

    // A number too long to keep leaves no earlier number beside the new ALI.
    clock.AdvanceTicks(16000);
    // A number of 36 digits does not make the request fail. Only the number is dropped, so the ALI
    // text still arrives, with an empty number beside it.
    EXPECT_EQ(ps.StartAliRequest(1, std::string(36, '7')), 1);
    ps.ClearAliText();
    ps.AppendAliText("y", 1);
    EXPECT_EQ(ps.TakeAliData(all.data(), all.size(), num.data(), num.size()), 1);
    EXPECT_STREQ(all.data(), "y");
    EXPECT_STREQ(num.data(), "");
}

TEST(PositionStateTest, RevisionsNeedAllEightLines) {
    CTempDir dir;
    const auto path = (dir / "qelsoft.rev").string();
    {
        std::ofstream out(path);
        // Seven of the eight lines, CAM being absent, so the whole file counts as unread, even the
        // entries that are present.
        out << "TRC 123\nTRI 222\nPIC 333\nCIC 444\nTEL 555\nQPL 666\nQTI 777\n";
    }
    CPositionState ps;
    ps.LoadSoftwareRevisions(path);
    EXPECT_FALSE(ps.AreRevisionsRead());
    // While nothing is read, any revision passes as the latest: 999 is accepted although the file
    // says 123. The latest revision then reads as three blanks.
    EXPECT_EQ(ps.IsLatestRevision(1, "999"), 1);
    EXPECT_STREQ(ps.GetLatestRevision(1).data(), "   ");

    {
        std::ofstream out(path, std::ios::app);
        out << "CAM 8.8x\n";
    }
    ps.LoadSoftwareRevisions(path);
    EXPECT_TRUE(ps.AreRevisionsRead());
    EXPECT_EQ(ps.IsLatestRevision(1, "123"), 1);
    EXPECT_EQ(ps.IsLatestRevision(1, "124"), 0);
    EXPECT_EQ(ps.IsLatestRevision(5, "333"), 1);  // PIC-AD uses the PIC entry
    EXPECT_EQ(ps.IsLatestRevision(6, "333"), 0);
    EXPECT_STREQ(ps.GetLatestRevision(9).data(), "666");
    EXPECT_STREQ(ps.GetLatestRevision(7).data(), "???");
    // The line holds 8.8x; only the first three characters are kept.
    EXPECT_EQ(ps.GetLatestCamRevision(), "8.8");

    // A FIFO in the file's place reads as no file, at once; the last
    // revisions read are dropped as for a missing file.
    std::filesystem::remove(path);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A loader that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ps.LoadSoftwareRevisions(path);
    EXPECT_FALSE(ps.AreRevisionsRead());
    EXPECT_EQ(ps.IsLatestRevision(1, "999"), 1);
}

TEST(PositionStateTest, DiagSettingsFileIsOwnerOnlyAndChecked) {
    CTempDir dir;
    const auto path = (dir / "diagset.set").string();
    CPositionState ps;
    EXPECT_EQ(ps.IsAlarmToneEnabled(), 1);
    EXPECT_EQ(ps.IsCardPollingEnabled(), 0);
    // All other settings stay zero, which also turns off the alarm tone that is on by default.
    // That is why the loaded copy reports it as 0.
    uint8_t settings[36] = {};
    settings[0] = 1;  // card polling
    settings[8] = 1;  // digital audio bus testing
    ps.SetDiagSettings(settings);
    const uint8_t password[10] = {'s', 'e', 'c', 'r', 'e', 't'};
    ps.SetDiagPassword(password);
    ASSERT_EQ(ps.SaveDiagSettings(path), 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second object starts from the defaults, so the values checked on it can only come from the
    // file.
    CPositionState loaded;
    ASSERT_EQ(loaded.LoadDiagSettings(path), 1);
    EXPECT_EQ(loaded.IsCardPollingEnabled(), 1);
    EXPECT_EQ(loaded.IsAudioBusTestEnabled(), 1);
    EXPECT_EQ(loaded.IsAlarmToneEnabled(), 0);

    // 20 bytes are fewer than the 36 settings bytes alone, so the load must refuse the file before
    // it changes any setting.
    ASSERT_TRUE(SaveFileAtomically(path, std::vector<uint8_t>(20, 1)));
    CPositionState shortFile;
    EXPECT_EQ(shortFile.LoadDiagSettings(path), 0);
    EXPECT_EQ(shortFile.IsAlarmToneEnabled(), 1);  // unchanged
}

TEST(PositionStateTest, DamsScpAndSpeakers) {
    CPositionState ps;
    EXPECT_EQ(ps.IsDamPresent(0), 1);
    EXPECT_EQ(ps.IsDamPresent(2), 0);
    ps.SetLocalInterfaceIsCam(true);
    EXPECT_EQ(ps.IsDamPresent(2), 1);
    ps.SetLocalInterfaceIsCam(false);
    // This info belongs to the whole program, not to ps, so it is set back to 0 below; otherwise
    // later tests would inherit a CAM. Either this flag or the state's own one is enough to make
    // DAM 2 present.
    ThePositionRuntime().LocalCicInfo().SetCam(1);  // the local CIC definition is a CAM
    EXPECT_EQ(ps.IsDamPresent(2), 1);
    ThePositionRuntime().LocalCicInfo().SetCam(0);
    EXPECT_EQ(ps.IsDamPresent(2), 0);

    ps.SetTemporaryScp();
    EXPECT_EQ(ps.IsScp(), 0);
    EXPECT_EQ(ps.IsTemporaryScp(), 1);
    // The full and the temporary SCP role exclude each other: taking the full one ends the
    // temporary one.
    ps.SetScp();
    EXPECT_EQ(ps.IsScp(), 1);
    EXPECT_EQ(ps.IsTemporaryScp(), 0);
    ps.ClearScp();
    EXPECT_EQ(ps.IsScp(), 0);

    // 0xFF is the reading for a speaker whose level was not set.
    EXPECT_EQ(ps.GetSpeakerLevel(3), 0xFF);
    ps.SetSpeakerLevel(3, 0x40);
    EXPECT_EQ(ps.GetSpeakerLevel(3), 0x40);
    EXPECT_EQ(ps.GetSpeakerLevel(15), 0xFF);

    EXPECT_EQ(TickDiff(100, 250), 150u);
    EXPECT_EQ(TickDiff(0xFFFFFFF0u, 0x10), 0x1Fu);  // wrapped: one less
}

namespace {

// The time is set last because writing the content would change it; the unnamed stream is closed
// at the end of its own statement, before utime runs. A failed ASSERT leaves only this helper, and
// the calling test goes on.
void WriteFileAt(const std::filesystem::path& path, std::string_view content, int64_t mtime) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
    const struct utimbuf times { static_cast<time_t>(mtime), static_cast<time_t>(mtime) };
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

}  // namespace

using PositionFilesTest = CProgramTableTest;

TEST_F(PositionFilesTest, SystemMapAndNewestScreenTimes) {
    const auto groups = m_root.Path() / "GROUPS";
    WriteFileAt(groups / "QELMAP.DAT", "0123456789", 1500000000);
    WriteFileAt(groups / "Day" / "main.scn", "", 1600000000);
    WriteFileAt(groups / "Night" / "ALARM.SCN", "", 1600000500);
    // The three decoys carry a later time than the real screens, so counting any of them would
    // change the result from 1600000500 to 1700000000. ALARM.SCN also shows that the extension
    // matches in either case.
    WriteFileAt(groups / "Night" / "notes.txt", "", 1700000000);  // not a screen
    WriteFileAt(groups / "loose.scn", "", 1700000000);            // not in a group folder
    WriteFileAt(groups / "Night" / "old.scn.bak", "", 1700000000);

    CPositionState ps;
    // The missing revision file does not end the load early: the map and screen times are still
    // read.
    ps.LoadSoftwareRevisions((m_root.Path() / "missing.rev").string());
    EXPECT_FALSE(ps.AreRevisionsRead());
    EXPECT_EQ(ps.GetQelmapTime().GetTime(), 1500000000);
    EXPECT_EQ(ps.GetQelProgrammingFileTime().GetTime(), 1500000000);
    EXPECT_EQ(ps.GetQelmapSize(), 10);
    EXPECT_EQ(ps.GetNewestScreenTime().GetTime(), 1600000500);

    // Without the files: no screen time; the map's last values stay.
    std::filesystem::remove_all(groups);
    ps.LoadSoftwareRevisions((m_root.Path() / "missing.rev").string());
    EXPECT_EQ(ps.GetNewestScreenTime().GetTime(), 0);
    EXPECT_EQ(ps.GetQelmapSize(), 10);
}

TEST_F(PositionFilesTest, VersionInformationOfTheInstalledPrograms) {
    const auto program = m_root.Path() / "PROGRAM";
    WriteFileAt(program / "kelvont", "x", 1400000000);
    WriteFileAt(program / "ovandra", "x", 1400000100);
    CPositionState ps;  // built after the root was chosen
    EXPECT_EQ(ps.m_strProgramVersion, VEXL_VERSION_STRING);
    EXPECT_EQ(ps.m_programTime.GetTime(), 1400000000);
    EXPECT_EQ(ps.m_driverTime.GetTime(), 1400000100);
    EXPECT_EQ(ps.m_editorTime.GetTime(), 0);  // no editor installed
}

TEST_F(PositionFilesTest, OwnPicSettingsAndName) {
    CPicInfo* definition = AddCard<CPicInfo>("Console 3", 1, 2);
    definition->m_podInfo.m_strE911AliPosId = "P3";
    AddCard<CTrcInfo>("Fire", 1, 3);
    Build();
    CPositionState ps;
    // The address holds the cage in its high four bits and the slot in the low four: 0x12 is cage
    // 1, slot 2, and 0x14 has no card, hence the empty name.
    ps.SetOwnAddress(0x12);
    ASSERT_NE(ps.GetOwnPicInfo(), nullptr);
    EXPECT_EQ(ps.GetOwnPicInfo()->m_strE911AliPosId, "P3");
    EXPECT_EQ(ps.GetPositionName(), "Console 3");
    ps.SetOwnAddress(0x13);  // a TRC, not a position
    EXPECT_EQ(ps.GetOwnPicInfo(), nullptr);
    EXPECT_EQ(ps.GetPositionName(), "Fire");
    ps.SetOwnAddress(0x14);
    EXPECT_EQ(ps.GetPositionName(), "");
}

TEST(PositionStateTest, TransmitCountWrapsAbove9999) {
    CPositionState ps;
    EXPECT_EQ(ps.AddTransmitCount(9998), 9998);
    EXPECT_EQ(ps.AddTransmitCount(1), 9999);
    // 9999 + 3 passes the limit, and the count restarts at the amount added, 3, rather than at
    // 10002 - 10000 = 2.
    EXPECT_EQ(ps.AddTransmitCount(3), 3);
    EXPECT_EQ(ps.GetTransmitCount(), 3);
}

// The observer hears each change once, after the lock is let go: it may read
// the state itself, and setting the same state again tells it nothing.
TEST(PositionStateTest, StateObserverHearsEachChangeOutsideTheLock) {
    CPositionState ps;
    std::vector<std::array<int, 3>> heard;
    // Calling GetState here would block if the observer ran under the state's lock. The third
    // value also shows that the new state is stored before the observer is told.
    ps.SetStateObserver([&](int from, int to) { heard.push_back({from, to, ps.GetState()}); });
    ps.SetState(PS_CIC_LOGON);
    ps.SetState(PS_CIC_LOGON);
    ps.SetState(PS_PIC_LOGON);
    ps.SetStateObserver(nullptr);
    ps.SetState(PS_RUNNING);
    // Two rows for four calls: the repeated PS_CIC_LOGON adds none, and PS_RUNNING comes after the
    // observer was removed.
    const std::vector<std::array<int, 3>> expected = {{PS_STARTING_LOCAL_INIT, PS_CIC_LOGON, PS_CIC_LOGON},
                                                      {PS_CIC_LOGON, PS_PIC_LOGON, PS_PIC_LOGON}};
    EXPECT_EQ(heard, expected);
}
