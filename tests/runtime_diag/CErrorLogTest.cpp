/*
 * Drives the error log, a ring of 5000 records, through a fake host and a recording poster, and
 * checks what is stored, what is posted and which alarm calls follow. The host's fields set the
 * position's role and state before a raise or clear; its counters and the poster's list show the
 * outcome afterwards. The file tests add a temporary folder and compare the saved image with what
 * loads back. The last two tests cover threading: raises from several threads at once, and calls
 * made outward while the log's lock is free.
 */
#include "runtime/diag/CErrorLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "runtime/diag/CErrorLogHost.h"
#include "tests/support/CInstalledService.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/LockProbe.h"

namespace {

// Keeps each post as an (id, parameter) pair in arrival order. Tests read the list without taking
// the lock, so they must do so only when no other thread can still be posting.
class CRecordingPoster : public CNotificationHost {
public:
    // Posts come from any thread.
    void PostNotification(uint32_t id, intptr_t param) override {
        // The hook runs before this object's own lock is taken, so a probe sees the state of the
        // caller's locks and cannot block on this one.
        if (onCall) {
            onCall();
        }
        std::lock_guard guard(lock);
        posts.emplace_back(id, param);
    }
    std::mutex lock;
    std::vector<std::pair<uint32_t, intptr_t>> posts;
    std::function<void()> onCall;
};

// Answers the log's questions from plain fields and counts its requests. Nothing here is locked,
// so the test that raises from several threads leaves the role and state fields at their defaults,
// where code 201 starts no alarm and changes no counter.
class CFakeHost : public CErrorLogHost {
public:
    // The comma operator runs the hook first and then yields the field, so queries are observed
    // just like the calls that change something.
    bool IsScpOrTemporaryScp() const override { return Called(), scp; }
    bool IsControllingPosition() const override { return Called(), controlling; }
    bool IsRunning() const override { return Called(), running; }
    bool IsAlarmToneOn() const override { return Called(), alarmTone; }
    uint16_t OwnCardIndex() const override { return Called(), ownIndex; }
    bool IsCamDevice() const override { return Called(), cam; }
    std::optional<CardInfo> FindCard(uint16_t index) const override {
        Called();
        auto it = cards.find(index);
        return it == cards.end() ? std::nullopt : std::optional<CardInfo>(it->second);
    }
    bool IsPicReady(uint16_t) const override { return Called(), picReady; }
    void StartAlarm() override {
        Called();
        ++alarmStarts;
    }
    void StopAlarm() override {
        Called();
        ++alarmStops;
    }
    void QueueForPrinting(const CErrorRecord& record) override {
        Called();
        printed.push_back(record);
    }
    void ClearStatusBarAlarms() override {
        Called();
        ++statusBarClears;
    }

    bool scp = false;
    bool controlling = false;
    bool running = false;
    bool alarmTone = false;
    bool cam = false;
    bool picReady = true;
    // The upper hex digit of a card index is its cage and the lower one its slot, so the default
    // position sits in cage 2.
    uint16_t ownIndex = 0x23;
    std::map<uint16_t, CardInfo> cards;
    int alarmStarts = 0;
    int alarmStops = 0;
    int statusBarClears = 0;
    std::vector<CErrorRecord> printed;
    // Called at the start of every call the log makes to the host.
    std::function<void()> onCall;

private:
    void Called() const {
        if (onCall) {
            onCall();
        }
    }
};

const CTime kRaised(1700000000);

// Gives each test a new log wired to the fake host. Members are destroyed in reverse order, so the
// log goes first, then the host, then the guard that installed the poster, and the poster last;
// keep that order when adding members.
class CErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = std::make_unique<CErrorLog>();
        log->SetHost(&host);
    }

    // Dereferences the optional without a check, so the index must lie in 0 to 4999.
    CErrorRecord At(int index) const { return *log->GetRecord(index); }
    std::vector<uint32_t> PostedIds() const {
        std::vector<uint32_t> ids;
        for (const auto& post : poster.posts) {
            ids.push_back(post.first);
        }
        return ids;
    }

    CRecordingPoster poster;
    CNotificationHostGuard m_posterGuard{&poster};
    CFakeHost host;
    std::unique_ptr<CErrorLog> log;
};

}  // namespace

// Slots that were never written are readable and hold the filler code 601; only an index outside
// the ring gives no record.
TEST_F(CErrorLogTest, NewLogIsEmptyAndFilled) {
    EXPECT_EQ(log->GetCount(), 0);
    EXPECT_EQ(log->GetWritePosition(), 0);
    EXPECT_EQ(At(4999).code, 601);
    EXPECT_FALSE(log->GetRecord(5000).has_value());
    EXPECT_FALSE(log->GetRecord(-1).has_value());
}

TEST_F(CErrorLogTest, RaiseStoresRecordAndPostsByRoleAndClass) {
    host.scp = true;
    host.controlling = true;
    host.running = true;
    host.alarmTone = true;
    log->RaiseError(201, 0, 0x15, kRaised);
    const CErrorRecord stored = At(0);
    EXPECT_EQ(stored.code, 201);
    EXPECT_EQ(stored.location, 0x15);
    EXPECT_EQ(stored.raisedAt, 1700000000u);
    EXPECT_EQ(stored.active, 1u);
    EXPECT_EQ(stored.clearedAt, 0u);
    EXPECT_EQ(log->GetCount(), 1);
    EXPECT_EQ(log->GetWritePosition(), 1);
    ASSERT_EQ(poster.posts.size(), 2u);
    // The parameter packs code, detail and location as code << 16 | detail << 8 | location. For
    // 201, 0 and 0x15 that is 0xC90015.
    EXPECT_EQ(poster.posts[0], std::make_pair(32930u, static_cast<intptr_t>(((201 << 8) << 8) | 0x15)));
    EXPECT_EQ(poster.posts[1].first, 32838u);
    EXPECT_EQ(host.alarmStarts, 1);
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.printed[0], stored);
}

// Which notifications and alarm calls a raise makes, by code class and by
// the position's role and state.
TEST_F(CErrorLogTest, RaiseNotificationTable) {
    // The supervisory post 32930 depends on scp and comes before the class post: 32838 for an
    // error, 32839 for a caution. Code 408 belongs to neither class, so without scp it posts
    // nothing. The alarm starts only for an error, and only while both running and alarmTone are
    // set.
    struct Case {
        int code;
        bool scp;
        bool running;
        bool alarmTone;
        std::vector<uint32_t> posts;
        int alarmStarts;
    };
    const std::vector<Case> cases = {
        {201, false, true, true, {32838}, 1},
        {201, false, false, true, {32838}, 0},
        {201, false, true, false, {32838}, 0},
        {402, false, true, true, {32839}, 0},
        {408, false, true, true, {}, 0},
        {501, true, true, true, {32930}, 0},
        {410, true, false, false, {32930, 32839}, 0},
        {319, true, true, true, {32930, 32838}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        poster.posts.clear();
        host.alarmStarts = 0;
        host.scp = c.scp;
        host.running = c.running;
        host.alarmTone = c.alarmTone;
        log->RaiseError(c.code, 0, 0x10, kRaised);
        EXPECT_EQ(PostedIds(), c.posts);
        EXPECT_EQ(host.alarmStarts, c.alarmStarts);
    }
    EXPECT_TRUE(host.printed.empty());  // never the supervising position
}

// A flag per supply code and cage suppresses repeats. The cage is the upper digit of the location:
// 0x21 and 0x25 share cage 2, while 0x31 is cage 3. Clearing at 0x2F matches no stored location
// exactly, yet it resets the flag for cage 2, so the last raise becomes the fourth record.
TEST_F(CErrorLogTest, PowerSupplyErrorStoredOncePerCageUntilCleared) {
    log->RaiseError(106, 0, 0x21, kRaised);
    log->RaiseError(106, 0, 0x25, kRaised);  // same cage 2
    EXPECT_EQ(log->GetCount(), 1);
    log->RaiseError(107, 0, 0x25, kRaised);  // the other supply is counted apart
    log->RaiseError(106, 0, 0x31, kRaised);  // another cage
    EXPECT_EQ(log->GetCount(), 3);
    log->ClearError(106, 0, 0x2F);  // any location of the cage re-arms it
    log->RaiseError(106, 0, 0x25, kRaised);
    EXPECT_EQ(log->GetCount(), 4);
}

TEST_F(CErrorLogTest, PowerSupplyOfLocalCardsUsesOwnCage) {
    // The local location carries no cage digit of its own, so the log takes it from the own card
    // index: 0x47 gives cage 4, the same as 0x40, and the second raise is dropped.
    host.ownIndex = 0x47;
    log->RaiseError(106, 0, CErrorLog::kLocalCicLocation, kRaised);
    log->RaiseError(106, 0, 0x40, kRaised);  // same cage as the position
    EXPECT_EQ(log->GetCount(), 1);
}

// Codes 131 and 204 against a card of type 2 are dropped unless this position is controlling and
// the PIC is ready. Other codes, other card types and the own-PIC location bypass the filter.
TEST_F(CErrorLogTest, PicErrorsOnlyFromSupervisingPositionWhilePicIsUp) {
    host.cards[0x12] = {2, "PIC-1"};
    host.cards[0x13] = {1, "TRC-1"};
    struct Case {
        const char* name;
        int code;
        uint16_t location;
        bool controlling;
        bool picReady;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"not supervising", 131, 0x12, false, true, false},
        {"PIC not ready", 204, 0x12, true, false, false},
        {"supervising, ready", 131, 0x12, true, true, true},
        {"other code", 201, 0x12, false, true, true},
        {"not a PIC", 131, 0x13, false, true, true},
        {"own PIC", 131, CErrorLog::kOwnPicLocation, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case keeps the expected count at 0 or 1 and carries nothing over; the
        // host has to be attached again.
        log = std::make_unique<CErrorLog>();
        log->SetHost(&host);
        poster.posts.clear();
        host.controlling = c.controlling;
        // With scp set, a stored raise makes at least one post, so an empty post list can stand
        // for a dropped raise.
        host.scp = true;
        host.picReady = c.picReady;
        log->RaiseError(c.code, 0, c.location, kRaised);
        EXPECT_EQ(log->GetCount(), c.stored ? 1 : 0);
        EXPECT_EQ(poster.posts.empty(), !c.stored);
    }
}

TEST_F(CErrorLogTest, RingWrapsAfter5000Records) {
    // The raising time doubles as a sequence number. The last raise, i = 5000, lands in slot 0 and
    // replaces i = 0, the next write goes to slot 1, and slot 1 still holds i = 1. The count stays
    // at 5000.
    for (int i = 0; i < 5001; ++i) {
        log->RaiseError(501, 0, static_cast<uint16_t>(i & 0xFF), CTime(i));
    }
    EXPECT_EQ(log->GetCount(), 5000);
    EXPECT_EQ(log->GetWritePosition(), 1);
    EXPECT_EQ(At(0).raisedAt, 5000u);
    EXPECT_EQ(At(1).raisedAt, 1u);
}

TEST_F(CErrorLogTest, ClearErrorIgnoresDetailAndPostsOnScp) {
    log->RaiseError(221, 3, 0x14, kRaised);
    log->RaiseError(221, 3, 0x15, kRaised);
    host.scp = true;
    poster.posts.clear();
    // Matching uses code and location only, so detail 5 clears the record raised with detail 3.
    // The post carries the caller's detail, not the stored one: 221, 5 and 0x14 pack to 0xDD0514.
    log->ClearError(221, 5, 0x14);
    EXPECT_EQ(At(0).active, 0u);
    EXPECT_NE(At(0).clearedAt, 0u);
    EXPECT_EQ(At(1).active, 1u);
    ASSERT_EQ(poster.posts.size(), 1u);
    EXPECT_EQ(poster.posts[0], std::make_pair(32931u, static_cast<intptr_t>(((221 << 8 | 5) << 8) | 0x14)));
}

TEST_F(CErrorLogTest, ClearLocationErrorsKeepsSelfTestCodesWhenAsked) {
    // Order matters here: the first seven codes are those the keeping mode leaves active, the last
    // three those it clears. The loop below relies on that split at index 7.
    const std::vector<int> codes = {101, 105, 112, 114, 119, 141, 401, 106, 201, 402};
    for (int code : codes) {
        log->RaiseError(code, 0, 0x30, kRaised);
    }
    log->RaiseError(201, 0, 0x31, kRaised);
    host.scp = true;
    poster.posts.clear();
    log->ClearLocationErrors(0x30, true);
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(At(static_cast<int>(i)).active, i < 7 ? 1u : 0u);
    }
    EXPECT_EQ(At(static_cast<int>(codes.size())).active, 1u);  // other location
    // One post covers the whole location, however many records were cleared, and its parameter is
    // the bare location.
    EXPECT_EQ(PostedIds(), std::vector<uint32_t>{32932});
    EXPECT_EQ(poster.posts[0].second, 0x30);
    log->ClearLocationErrors(0x30, false);
    EXPECT_EQ(At(0).active, 0u);
}

TEST_F(CErrorLogTest, ClearErrorAtClearsOnlyActiveRecords) {
    log->RaiseError(201, 0, 0x10, kRaised);
    log->ClearErrorAt(0);
    const uint32_t cleared = At(0).clearedAt;
    EXPECT_EQ(At(0).active, 0u);
    EXPECT_NE(cleared, 0u);
    // Clearing an unused slot must not stamp a clearing time on the filler record, and indexes
    // outside the ring are ignored.
    log->ClearErrorAt(1);  // never used
    log->ClearErrorAt(-1);
    log->ClearErrorAt(5000);
    EXPECT_EQ(At(1).clearedAt, 0u);
}

// Walks the log from an active error, to a caution alone, to nothing active. Neither clear posts
// anything because scp is false, so the posts seen come from the reevaluation itself.
TEST_F(CErrorLogTest, ReevaluateAlarmByWhatStillStands) {
    // An active error keeps the alarm.
    log->RaiseError(402, 0, 0x10, kRaised);
    log->RaiseError(201, 0, 0x10, kRaised);
    poster.posts.clear();
    log->ReevaluateAlarm();
    EXPECT_EQ(host.alarmStops, 0);
    EXPECT_TRUE(poster.posts.empty());
    // Only a caution: the alarm stops, the status bar counts clear.
    log->ClearError(201, 0, 0x10);
    log->ReevaluateAlarm();
    EXPECT_EQ(host.alarmStops, 1);
    EXPECT_EQ(host.statusBarClears, 1);
    EXPECT_EQ(PostedIds(), std::vector<uint32_t>{32839});
    // Nothing stands.
    log->ClearError(402, 0, 0x10);
    poster.posts.clear();
    log->ReevaluateAlarm();
    EXPECT_EQ(host.alarmStops, 2);
    // The status bar count is cleared only in the caution case; with nothing standing, 32840 is
    // posted instead and the counter stays at 1.
    EXPECT_EQ(host.statusBarClears, 1);
    EXPECT_EQ(PostedIds(), std::vector<uint32_t>{32840});
}

// Reevaluation looks at the first active record. While that is 106, the cage flag stays and the
// raise at 0x21 is dropped. Once 201 leads, the flags are reset and the same raise is stored,
// giving 106, 201 and 106: three records.
TEST_F(CErrorLogTest, ReevaluateKeepsPowerFlagsOnlyWhilePowerErrorLeads) {
    log->RaiseError(106, 0, 0x20, kRaised);
    log->ReevaluateAlarm();
    log->RaiseError(106, 0, 0x21, kRaised);  // still filtered
    EXPECT_EQ(log->GetCount(), 1);
    log->ClearErrorAt(0);
    log->RaiseError(201, 0, 0x30, kRaised);
    log->ReevaluateAlarm();  // first active error is 201: flags cleared
    log->RaiseError(106, 0, 0x21, kRaised);
    EXPECT_EQ(log->GetCount(), 3);
}

TEST(CErrorLogTexts, CodesRangesAndBusTexts) {
    int found = 0;
    for (int code = 0; code < 700; ++code) {
        found += CErrorLog::GetErrorText(code, 0) != nullptr ? 1 : 0;
    }
    // The total equals the sizes of the runs 101 to 176, 201 to 241, 301 to 319, 401 to 411 and
    // 501 to 505: 76 + 41 + 19 + 11 + 5. Adding a text means changing this number too.
    EXPECT_EQ(found, 152);
    struct Case {
        int code;
        uint16_t detail;
        const char* text;
    };
    // For code 221 the detail replaces the # in the text when it is a usable bus number, as 3 is;
    // 0 and 9 leave the # in place.
    const std::vector<Case> cases = {
        {101, 0, "Flash Memory Check Sum Error"},     {148, 0, "Line 3 Caller ID TEST Failed"},
        {176, 0, "CAM Codec 4 Init. Failed"},         {221, 3, "Digital Audio Failure, Bus 3"},
        {221, 0, "Digital Audio Failure, Bus #"},     {221, 9, "Digital Audio Failure, Bus #"},
        {241, 0, "CAM -12 VDC Supply Under Voltage"}, {309, 0, "Headset Mic. To Tel. Out Fail (Test #)"},
        {319, 0, "Downloading Software Failed"},      {411, 0, "Netclock Lost Sync"},
        {505, 0, "Switching System Master PIC"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(CErrorLog::GetErrorText(c.code, c.detail), nullptr) << c.code;
        EXPECT_STREQ(CErrorLog::GetErrorText(c.code, c.detail), c.text);
    }
    for (int code : {100, 177, 200, 242, 320, 412, 506, 601}) {
        EXPECT_EQ(CErrorLog::GetErrorText(code, 0), nullptr) << code;
    }
}

// Pins the edges of the classes that choose posts and alarms. The warning range has a hole: 408
// and 409 are excluded although 407 and 411 are warnings.
TEST(CErrorLogTexts, Classes) {
    EXPECT_TRUE(CErrorLog::IsError(176));
    EXPECT_FALSE(CErrorLog::IsError(177));
    EXPECT_TRUE(CErrorLog::IsError(241));
    EXPECT_TRUE(CErrorLog::IsError(301));
    EXPECT_FALSE(CErrorLog::IsError(401));
    EXPECT_TRUE(CErrorLog::IsWarning(407));
    EXPECT_FALSE(CErrorLog::IsWarning(408));
    EXPECT_FALSE(CErrorLog::IsWarning(409));
    EXPECT_TRUE(CErrorLog::IsWarning(411));
    EXPECT_TRUE(CErrorLog::IsPositionCode(130));
    EXPECT_FALSE(CErrorLog::IsPositionCode(131));
}

// Cage and slot print one higher than the digits of the location, so 0x25 shows as 03/06. Names
// are cut to 13 characters. Code 130 prints as POS even though a card exists at that location, and
// the special locations print a type but no cage or slot.
TEST_F(CErrorLogTest, FormatRecordColumns) {
    host.cards[0x25] = {3, "Receiver-North-Long"};
    host.cards[0x26] = {7, "EFJ"};
    const CTime raised(2026, 3, 4, 5, 6, 7);
    const auto record = [&](int code, uint16_t detail, uint16_t location) {
        CErrorRecord r;
        r.code = code;
        r.detail = detail;
        // The record keeps the location signed, so 0xFFFE is stored as -2 and 0xFFFD as -3; the
        // formatter still has to recognise both.
        r.location = static_cast<int16_t>(location);
        r.raisedAt = static_cast<uint32_t>(raised.GetTime());
        return r;
    };
    struct Case {
        CErrorRecord record;
        bool cam;
        std::string line;
    };
    // Columns 0 to 28 (type, name, cage/slot, code), then the text cut to 29
    // characters, a blank and the raising time.
    const auto row = [](std::string head, std::string text) {
        text.resize(29, ' ');
        return head + text + " 03/04/26 05:06:07";
    };
    const std::vector<Case> cases = {
        {record(115, 0, 0x25), false, row("TRI  Receiver-Nort 03/06 115 ", "TRI Receiver 1 Loop Test Fail")},
        {record(221, 3, 0x26), false, row("     EFJ           03/07 221 ", "Digital Audio Failure, Bus 3")},
        {record(130, 0, 0x25), false, row("POS                      130 ", "CIC Device Driver Error")},
        {record(131, 0, 0xFFFE), false, row("CIC                      131 ", "CIC Not Responding")},
        {record(131, 0, 0xFFFE), true, row("CAM                      131 ", "CIC Not Responding")},
        {record(134, 0, 0xFFFD), false, row("PIC                      134 ", "PIC Not Responding")},
        {record(601, 0, 0x77), false, row("     Unknown             601 ", "Unknown Error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host.cam = c.cam;
        const std::string line = log->FormatRecord(c.record);
        // The width is fixed: 29 columns of head, 29 of text, a blank and 17 for the time make 76.
        EXPECT_EQ(line.size(), 76u);
        EXPECT_EQ(line, c.line);
    }
}

class CErrorLogFileTest : public CErrorLogTest {
protected:
    std::filesystem::path LogPath() const { return dir / "errors.log"; }
    // A fatal assertion leaves only this helper, not the calling test, which would go on with
    // whatever file is there.
    void WriteBytes(const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(SaveFileAtomically(LogPath(), bytes));
    }
    CTempDir dir;
};

// The image always has full size: a 4-byte header plus 5000 records of 20 bytes, 100004 in all,
// with unused slots written as filler. The header holds the count and then the write position, two
// bytes each, low byte first.
TEST_F(CErrorLogFileTest, SaveWritesImageAndLoadMakesHistoryInactive) {
    log->RaiseError(201, 0, 0x15, kRaised);
    log->RaiseError(106, 0, 0x21, kRaised);
    log->ClearErrorAt(0);
    ASSERT_TRUE(log->SaveTo(LogPath()));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(LogPath(), bytes));
    ASSERT_EQ(bytes.size(), 100004u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[2], 2);
    const std::vector<uint8_t> first(bytes.begin() + 4, bytes.begin() + 12);
    EXPECT_EQ(first, (std::vector<uint8_t>{201, 0, 0, 0, 0, 0, 0x15, 0}));
    EXPECT_EQ(CErrorRecord::Decode(bytes.data() + 4 + 20 * 4999).code, 601);

    CErrorLog loaded;
    EXPECT_TRUE(loaded.LoadFrom(LogPath()));
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetWritePosition(), 2);
    // Loading changes only the active flag. Record 1 was still active when saved, so the expected
    // copy needs it reset; record 0 had been cleared already and must match in full, clearing time
    // included.
    CErrorRecord expected = At(1);
    expected.active = 0;
    EXPECT_EQ(*loaded.GetRecord(1), expected);
    EXPECT_EQ(*loaded.GetRecord(0), At(0));
    // The power-supply flags start clear: 106 of that cage is stored again.
    loaded.RaiseError(106, 0, 0x21, kRaised);
    EXPECT_EQ(loaded.GetCount(), 3);
}

TEST_F(CErrorLogFileTest, DamagedOrMissingFilesGiveEmptyLog) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> countTooLarge(100004, 0);
    countTooLarge[0] = 0x89;  // 5001
    countTooLarge[1] = 0x13;
    // The count of 1 is valid here, so the write position alone causes the rejection.
    std::vector<uint8_t> nextTooLarge(100004, 0);
    nextTooLarge[0] = 1;
    nextTooLarge[2] = 0x88;  // 5000
    nextTooLarge[3] = 0x13;
    const std::vector<Case> cases = {
        {"count above 5000", countTooLarge},
        {"next above 4999", nextTooLarge},
        {"no header", {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        CErrorLog loaded;
        // Something is raised before loading to show that a rejected file empties the log instead
        // of leaving its earlier content.
        loaded.RaiseError(201, 0, 1, kRaised);
        EXPECT_FALSE(loaded.LoadFrom(LogPath()));
        EXPECT_EQ(loaded.GetCount(), 0);
        EXPECT_EQ(loaded.GetWritePosition(), 0);
        EXPECT_EQ(loaded.GetRecord(0)->code, 601);
    }
    CErrorLog missing;
    EXPECT_FALSE(missing.LoadFrom(dir / "absent.log"));
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_EQ(missing.GetRecord(17)->code, 601);
}

// A cut file reports failure yet keeps what it could read. The count stays at the header's 3, the
// two whole records load inactive, and the five stray bytes are discarded, so slot 2 reads as code
// 0. Slots beyond the data are zero too, not the filler 601.
TEST_F(CErrorLogFileTest, ShortFileKeepsWholeRecords) {
    std::vector<uint8_t> bytes = {3, 0, 3, 0};
    for (int i = 0; i < 2; ++i) {
        CErrorRecord r;
        r.code = 201 + i;
        r.location = 0x10;
        r.active = 1;
        uint8_t raw[20];
        r.Encode(raw);
        bytes.insert(bytes.end(), raw, raw + 20);
    }
    bytes.insert(bytes.end(), {0xCB, 0, 0, 0, 0});  // part of a third record
    WriteBytes(bytes);
    CErrorLog loaded;
    EXPECT_FALSE(loaded.LoadFrom(LogPath()));
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetRecord(0)->code, 201);
    EXPECT_EQ(loaded.GetRecord(0)->active, 0u);
    EXPECT_EQ(loaded.GetRecord(1)->code, 202);
    EXPECT_EQ(loaded.GetRecord(2)->code, 0);
    EXPECT_EQ(loaded.GetRecord(4999)->code, 0);
}

TEST_F(CErrorLogFileTest, LoadAndSaveThroughRootFolder) {
    // Save and Load take no path; under this root they use errors.log in the GROUPS folder, which
    // the test creates beforehand.
    CRootFolderGuard root(dir.Path());
    std::filesystem::create_directories(dir / "GROUPS");
    log->RaiseError(202, 0, 0x11, kRaised);
    EXPECT_TRUE(log->Save());
    CErrorLog loaded;
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetRecord(0)->code, 202);
    EXPECT_TRUE(std::filesystem::exists(dir / "GROUPS" / "errors.log"));
}

// Raises and clears from several threads at once, through the installed
// sink as the card objects call it, keep the ring consistent.
TEST_F(CErrorLogTest, ConcurrentRaisesAndClearsThroughTheSink) {
    CErrorReportHostGuard installed(log.get());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run. It serves as the location, so each thread clears only records of its own.
        threads.emplace_back([t] {
            for (int i = 0; i < 1500; ++i) {
                CErrorReportHost* sink = TheErrorReportHost();
                sink->RaiseError(201, 0, static_cast<uint16_t>(t), kRaised);
                if (i % 3 == 0) {
                    sink->ClearError(201, 0, static_cast<uint16_t>(t));
                }
            }
        });
    }
    // All threads must be joined before the checks, since the post list is read there without its
    // lock.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(log->GetCount(), 5000);
    // Four threads of 1500 raises make 6000, so the full ring has wrapped once and the next slot
    // is 1000. The clears add no posts because scp is false.
    EXPECT_EQ(log->GetWritePosition(), 6000 % 5000);
    EXPECT_EQ(poster.posts.size(), 6000u);  // one error alarm post per raise
}

// The host and the sink take locks of their own (the card table's, the
// alarm's, the print ring's) and may be raising on another thread: no call
// from the log reaches them while the log's lock is held.
TEST_F(CErrorLogTest, NothingIsCalledOutUnderTheLogLock) {
    host.scp = true;
    host.controlling = true;
    host.running = true;
    host.alarmTone = true;
    host.cards[0x31] = {2, "PIC 3"};
    int calls = 0;
    int lockedCalls = 0;
    const auto probe = [&] {
        ++calls;
        // Runs inside each outward call, at the moment the log makes it, so a lock still held by
        // the log at that point is counted.
        if (IsLockHeld(*log)) {
            ++lockedCalls;
        }
    };
    host.onCall = probe;
    poster.onCall = probe;

    log->RaiseError(131, 0, 0x31, kRaised);                          // PIC filter asks the host
    log->RaiseError(106, 0, CErrorLog::kLocalCicLocation, kRaised);  // own cage from the host
    log->RaiseError(201, 4, 0x31, kRaised);                          // posts, alarm, printing
    log->RaiseError(402, 0, 0x40, kRaised);                          // a caution stands after the clearings
    // The location again needs the own cage from the host, so clearing is probed on that path as
    // well as raising.
    log->ClearError(106, 0, CErrorLog::kLocalCicLocation);
    log->ClearError(201, 4, 0x31);
    log->ClearLocationErrors(0x31, false);
    log->ReevaluateAlarm();
    log->FormatRecord(At(0));

    // 131, 106 and 201 are errors and start the alarm; 402 is a caution and does not. All four
    // raises are printed, and after the clears only 402 stands, which gives the single status bar
    // clear.
    EXPECT_EQ(host.alarmStarts, 3);
    EXPECT_EQ(host.printed.size(), 4u);
    EXPECT_EQ(host.statusBarClears, 1);
    // Without a lower bound on the calls, a hook that never ran would also leave lockedCalls at 0
    // and the test would prove nothing.
    EXPECT_GT(calls, 20);
    EXPECT_EQ(lockedCalls, 0);
}
