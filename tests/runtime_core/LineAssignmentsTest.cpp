/*
 * Writes, loads and saves lassign.set, the file holding a PIC card's 64 line assignments in
 * records of 12 bytes, 768 in all. The position state finds the card through its own address, so
 * without a PIC there it neither loads nor saves. Loading goes by the number inside each record,
 * not by its place in the file, and a file that is too short changes nothing. Most tests compare
 * whole records before and after, so an unwanted change to any one of them is noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CLogCapture.h"

namespace {

using Record = std::array<uint8_t, CRtPicInfo::kAssignmentRecordSize>;

// A record as lassign.set holds it (little-endian).
Record MakeRecord(uint16_t valueA, uint16_t number, uint16_t valueB, uint32_t assigned) {
    // The fields take 2 + 2 + 2 + 4 bytes and the closing zero word fills the record to 12. The
    // number therefore sits at offset 2, which the save test relies on.
    CByteBuilder bytes;
    bytes.Word(valueA).Word(number).Word(valueB).DWord(assigned).Word(0);
    Record record{};
    std::copy(bytes.Get().begin(), bytes.Get().end(), record.begin());
    return record;
}

class LineAssignmentsTest : public CProgramTableTest {
protected:
    void SetUp() override {
        CProgramTableTest::SetUp();
        AddCard<CPicInfo>("Console 2", 1, 2);
        Build();
        m_pic = Card<CRtPicInfo>(0x12);
        ASSERT_NE(m_pic, nullptr);
        // The address joins the two numbers given to AddCard, 1 and 2, as 0x12. It must match the
        // card's address, or m_state finds no records to work on.
        m_state.SetOwnAddress(0x12);
    }

    Record RecordOf(int n) const {
        Record out{};
        m_pic->GetAssignmentRecord(n, out);
        return out;
    }
    // A snapshot of copies, so later changes to the card do not alter it.
    std::vector<Record> AllRecords() const {
        std::vector<Record> all;
        for (int n = 0; n < CRtPicInfo::kAssignmentCount; ++n) {
            all.push_back(RecordOf(n));
        }
        return all;
    }
    std::filesystem::path File() const { return m_root.Path() / "lassign.set"; }

    CPositionState m_state;
    CRtPicInfo* m_pic = nullptr;
};

}  // namespace

TEST_F(LineAssignmentsTest, EachRecordGoesToTheNumberItCarries) {
    // Number 63 is the one number the file lacks. Its values, set beforehand, must survive the
    // load, which shows that the record numbered 70 was not squeezed into the last slot.
    m_pic->SetAssignment(1, 63, 5, 6);
    // File place 0 holds a record numbered 70 (skipped), places 1 to 63 the
    // records 62 down to 0.
    std::vector<uint8_t> bytes;
    for (int place = 0; place < 64; ++place) {
        // Reversed order tells number from place: place 53 holds number 10 with word A 0x20A, word
        // B 0x100A and assigned 0. A loader going by place would put those into record 53.
        const uint16_t number = place == 0 ? 70 : static_cast<uint16_t>(63 - place);
        const Record r = MakeRecord(static_cast<uint16_t>(0x200 + number), number,
                                    static_cast<uint16_t>(0x1000 + number), number % 2);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(SaveFileAtomically(File(), bytes));

    EXPECT_EQ(m_state.LoadLineAssignments(File()), 1);
    for (uint16_t n = 0; n < 63; ++n) {
        EXPECT_EQ(RecordOf(n),
                  MakeRecord(static_cast<uint16_t>(0x200 + n), n, static_cast<uint16_t>(0x1000 + n), n % 2))
            << n;
    }
    EXPECT_EQ(RecordOf(63), MakeRecord(5, 63, 6, 1));
}

TEST_F(LineAssignmentsTest, MissingShortOrForeignFileChangesNothing) {
    // One record is given values of its own first, so a load that wiped the card would show in the
    // comparison.
    m_pic->SetAssignment(1, 4, 0x11, 0x22);
    const auto before = AllRecords();
    struct Case {
        const char* name;
        int size;  // -1: no file
    };
    for (const Case& c : {Case{"missing", -1}, Case{"empty", 0}, Case{"one byte short", 767}}) {
        // Each case starts without a file, so none can read what the previous one left.
        std::filesystem::remove(File());
        if (c.size >= 0) {
            ASSERT_TRUE(SaveFileAtomically(File(), std::vector<uint8_t>(static_cast<size_t>(c.size), 0x01)));
        }
        EXPECT_EQ(m_state.LoadLineAssignments(File()), 0) << c.name;
        EXPECT_EQ(AllRecords(), before) << c.name;
    }
    // A position without a PIC in the table has no records to take.
    ASSERT_TRUE(SaveFileAtomically(File(), std::vector<uint8_t>(768, 0)));
    // The file now has the full 768 bytes, so the missing card is the one reason left for the load
    // to fail.
    m_state.SetOwnAddress(0x13);
    EXPECT_EQ(m_state.LoadLineAssignments(File()), 0);
    EXPECT_EQ(AllRecords(), before);
}

TEST_F(LineAssignmentsTest, SavedInNumberOrderAndReadBack) {
    m_pic->SetAssignment(1, 0, 0x0102, 0x0304);
    m_pic->SetAssignment(1, 63, 0x0A0B, 0x0C0D);
    ASSERT_EQ(m_state.SaveLineAssignments(File()), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(File(), bytes));
    ASSERT_EQ(bytes.size(), 768u);
    for (size_t n = 0; n < 64; ++n) {
        // The low byte of each record's number is enough, as numbers stay below 64. For record 63
        // it is byte 63 * 12 + 2 = 758.
        EXPECT_EQ(bytes[n * 12 + 2], n);
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()), [] {
        const Record r = MakeRecord(0x0A0B, 63, 0x0C0D, 1);
        return std::vector<uint8_t>(r.begin(), r.end());
    }());

    const auto saved = AllRecords();
    m_pic->ResetStatus();
    // The reset must really have changed the records, or the load that follows would prove
    // nothing.
    ASSERT_NE(AllRecords(), saved);
    EXPECT_EQ(m_state.LoadLineAssignments(File()), 1);
    EXPECT_EQ(AllRecords(), saved);
}

TEST_F(LineAssignmentsTest, DemoModeWritesNothing) {
    m_state.SetState(PS_DEMO_MODE);
    EXPECT_EQ(m_state.SaveLineAssignments(File()), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Leaving Demo Mode first makes the missing PIC the sole cause of the second refusal.
    m_state.SetState(PS_RUNNING);
    m_state.SetOwnAddress(0x13);  // no own PIC
    EXPECT_EQ(m_state.SaveLineAssignments(File()), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(LineAssignmentsTest, LoadedOnlyByTheControllingPosition) {
    // All 64 records here are zero, so each carries number 0. The file is still accepted, since
    // its size is right and repeated numbers do not make the load fail.
    ASSERT_TRUE(SaveFileAtomically(File(), std::vector<uint8_t>(768, 0)));
    EXPECT_EQ(m_state.LoadLineAssignmentsIfControlling(File()), 0);
    m_state.SetScp();
    EXPECT_EQ(m_state.LoadLineAssignmentsIfControlling(File()), 0);  // not taken the role yet
    // SetScp alone is not enough; the role must also be active. The temporary role further down is
    // enough without this flag, which is why it is set back to 0 first.
    m_state.m_nScpActive = 1;
    EXPECT_EQ(m_state.LoadLineAssignmentsIfControlling(File()), 1);
    m_state.m_nScpActive = 0;
    m_state.SetTemporaryScp();
    EXPECT_EQ(m_state.LoadLineAssignmentsIfControlling(File()), 1);
}

// lassign.set built byte by byte (tests/model/data/settings, made by
// make_fixtures.py there): a whole file sets every record; a short one is
// logged once with its path and changes none.
TEST_F(LineAssignmentsTest, HandBuiltFileLoadsAndAShortOneIsLoggedAndChangesNothing) {
    const char* dataDir = std::getenv("VEXL_TEST_DATA_DIR");
    // This must end the test on null, because building a path from a null pointer is undefined.
    ASSERT_NE(dataDir, nullptr) << "VEXL_TEST_DATA_DIR names the folder of the stored-format files";
    const std::filesystem::path folder = std::filesystem::path(dataDir) / "settings";
    CLogCapture capture;

    ASSERT_EQ(m_state.LoadLineAssignments(folder / "lassign-v1.set"), 1);
    // Word A 0x100 + n, number n, word B 0x2000 + n, assigned every third.
    const std::vector<Record> loaded = AllRecords();
    // For example, record 4 must hold 0x104, 4, 0x2004 and 0, while record 6 is assigned because 6
    // divides by three.
    for (uint16_t n = 0; n < 64; ++n) {
        EXPECT_EQ(loaded[n], MakeRecord(static_cast<uint16_t>(0x100 + n), n,
                                        static_cast<uint16_t>(0x2000 + n), n % 3 == 0 ? 1 : 0))
            << n;
    }
    // Taking the log here also shows that a good load writes nothing, so the single line found
    // later belongs to the damaged file.
    EXPECT_TRUE(capture.Take().empty());

    const std::filesystem::path damaged = folder / "damaged-lassign-short.set";
    EXPECT_EQ(m_state.LoadLineAssignments(damaged), 0);
    // The comparison is with the values just loaded, so the failed load must neither clear the
    // records nor overwrite part of them.
    EXPECT_EQ(AllRecords(), loaded);
    const std::vector<std::string> log = capture.Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(damaged.string()), std::string::npos) << log[0];
}
