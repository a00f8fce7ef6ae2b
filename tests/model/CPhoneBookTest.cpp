/*
 * Drives the phone book through its entry calls and its file, and compares both the entries and
 * the exact bytes. A book reads its file when it is made, so tests write the bytes first and then
 * construct the book; Load repeats that reading. The file is a version followed by four parallel
 * string arrays, for names, numbers, fax numbers and comments, and an entry is made from the
 * elements at one index. What a failed load leaves depends on the failure: damaged content empties
 * the book, while an unreadable file leaves the entries as they were.
 */
#include "model/functions/CPhoneBook.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name, number, fax, comments;
    bool operator==(const Entry&) const = default;
};

Entry GetEntry(const CPhoneBook& book, int i) {
    // The strings start as "x" so that an index out of range must be seen to clear them: the
    // result then equals Entry{}, not the old text.
    Entry e{"x", "x", "x", "x"};
    book.GetEntry(i, e.name, e.number, e.fax, e.comments);
    return e;
}

// Each test works under its own root folder with a "GROUPS" folder in it.
class PhoneBookTest : public testing::Test {
protected:
    // The folder is in upper case while the book's own path says "groups", so the tests also cover
    // finding it in another case.
    void SetUp() override { fs::create_directory(m_dir / "GROUPS"); }

    fs::path BookPath(int n) const { return m_dir / "GROUPS" / ("phnbk" + std::to_string(n) + ".dat"); }
    void WriteBook(int n, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(SaveFileAtomically(BookPath(n), bytes));
    }
    std::vector<uint8_t> ReadBook(int n) const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(BookPath(n), bytes));
        return bytes;
    }

    // m_root uses m_dir's path, so m_dir has to be declared first; members are built in this order
    // and destroyed in reverse.
    CTempDir m_dir;
    CRootFolderGuard m_root{m_dir.Path()};
};

}  // namespace

TEST_F(PhoneBookTest, MissingFileIsAnEmptyBookAndSaveCreatesIt) {
    CPhoneBook book(3);
    EXPECT_EQ(book.GetFileName(), "c:\\vexl\\groups\\phnbk3.dat");
    EXPECT_EQ(book.GetCount(), 0);
    EXPECT_TRUE(book.Load());
    book.AddEntry("Fire", "5550101", "5550102", "Station 1");
    ASSERT_TRUE(book.Save());
    ASSERT_TRUE(fs::exists(BookPath(3)));  // the existing folder's own case is kept
    EXPECT_FALSE(fs::exists(m_dir / "groups"));

    CPhoneBook again(3);
    ASSERT_EQ(again.GetCount(), 1);
    EXPECT_EQ(GetEntry(again, 0), (Entry{"Fire", "5550101", "5550102", "Station 1"}));
}

TEST_F(PhoneBookTest, EntryOperationsAndRanges) {
    CPhoneBook book(0);
    EXPECT_EQ(book.AddEntry("a", "1", "f1", "c1"), 0);
    EXPECT_EQ(book.AddEntry("b", "2", "f2", "c2"), 1);
    EXPECT_EQ(book.AddEntry("c", "3", "f3", "c3"), 2);
    EXPECT_EQ(GetEntry(book, 2), (Entry{"c", "3", "f3", "c3"}));

    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end.
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GetEntry(book, bad), (Entry{}));
        book.SetEntry(bad, "z", "z", "z", "z");
        book.DeleteEntry(bad);
        EXPECT_EQ(book.GetCount(), 3);
    }

    book.SetEntry(1, "B", "22", "", "edited");
    book.DeleteEntry(0);
    ASSERT_EQ(book.GetCount(), 2);
    EXPECT_EQ(GetEntry(book, 0), (Entry{"B", "22", "", "edited"}));
    EXPECT_EQ(GetEntry(book, 1), (Entry{"c", "3", "f3", "c3"}));
}

TEST_F(PhoneBookTest, FileLayout) {
    CPhoneBook book(1);
    book.AddEntry("Bob", "123", "", "");
    ASSERT_TRUE(book.Save());
    const auto expected = CByteBuilder()
                              .DWord(1)
                              .Word(1)
                              .String("Bob")
                              .Word(1)
                              .String("123")
                              .Word(1)
                              .String("")
                              .Word(1)
                              .String("")
                              .Get();
    // 4 for the version, 2 + 4 for "Bob", 2 + 4 for "123" and 2 + 1 for each of the two empty
    // strings: 4 + 6 + 6 + 3 + 3 = 22.
    EXPECT_EQ(expected.size(), 22u);
    EXPECT_EQ(ReadBook(1), expected);

    // A long name takes the three-byte length prefix.
    book.SetEntry(0, std::string(300, 'n'), "123", "", "");
    ASSERT_TRUE(book.Save());
    const auto bytes = ReadBook(1);
    // The name starts at offset 6, after the 4-byte version and the 2-byte count. 300 is 0x012C,
    // stored after the 0xFF marker as 0x2C, 0x01.
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(bytes[6], 0xFF);
    EXPECT_EQ(bytes[7] | (bytes[8] << 8), 300);
}

TEST_F(PhoneBookTest, AnyVersionIsReadAsVersionOne) {
    WriteBook(2, CByteBuilder()
                     .DWord(7)
                     .Word(2)
                     .String("A")
                     .String("B")
                     .Word(2)
                     .String("1")
                     .String("2")
                     .Word(2)
                     .String("")
                     .String("f")
                     .Word(2)
                     .String("x")
                     .String("")
                     .Get());
    CPhoneBook book(2);
    ASSERT_EQ(book.GetCount(), 2);
    EXPECT_EQ(GetEntry(book, 1), (Entry{"B", "2", "f", ""}));
}

// Arrays of different lengths are padded to the longest, so every entry can
// be read and saved whole.
TEST_F(PhoneBookTest, ArraysOfDifferentLengthsArePadded) {
    WriteBook(4, CByteBuilder()
                     .DWord(1)
                     .Word(1)
                     .String("Only name")
                     .Word(3)
                     .String("1")
                     .String("2")
                     .String("3")
                     .Word(0)
                     .Word(2)
                     .String("c1")
                     .String("c2")
                     .Get());
    CPhoneBook book(4);
    // The arrays hold 1, 3, 0 and 2 strings, so the longest gives three entries, and entry 2 has
    // nothing but its number.
    ASSERT_EQ(book.GetCount(), 3);
    EXPECT_EQ(GetEntry(book, 0), (Entry{"Only name", "1", "", "c1"}));
    EXPECT_EQ(GetEntry(book, 2), (Entry{"", "3", "", ""}));
    book.DeleteEntry(2);
    EXPECT_EQ(GetEntry(book, 1), (Entry{"", "2", "", "c2"}));
}

TEST_F(PhoneBookTest, AFullBookLoadsButTakesNoFurtherEntry) {
    // Each zero byte is one empty comment, and 0xFFFE is the highest count that fits in the word,
    // since 0xFFFF announces a DWORD count.
    WriteBook(8, CByteBuilder()
                     .DWord(1)
                     .Word(0)
                     .Word(0)
                     .Word(0)
                     .Word(0xFFFE)
                     .Raw(std::string(CPhoneBook::kMaxEntries, '\0'))
                     .Get());
    CPhoneBook book(8);
    ASSERT_EQ(book.GetCount(), static_cast<int>(CPhoneBook::kMaxEntries));
    EXPECT_EQ(book.AddEntry("one more", "1", "", ""), -1);
    EXPECT_EQ(book.GetCount(), static_cast<int>(CPhoneBook::kMaxEntries));
}

TEST_F(PhoneBookTest, DamagedFileLoadsAsEmptyBook) {
    const auto cut = CByteBuilder()
                         .DWord(1)
                         .Word(1)
                         .String("Name")
                         .Word(1)
                         .String("555")
                         .Word(2)
                         .String("fax")
                         .Get();  // ends inside the fax numbers
    const auto hugeCount = CByteBuilder().DWord(1).Word(0xFFFF).DWord(0xFFFFFFF0).Get();
    // One more empty name than a book holds: padding the other three arrays
    // would cost far more memory than the file's size.
    const auto tooManyNames = CByteBuilder()
                                  .DWord(1)
                                  .Word(0xFFFF)
                                  .DWord(0xFFFF)
                                  .Raw(std::string(0xFFFF, '\0'))
                                  .Word(0)
                                  .Word(0)
                                  .Word(0)
                                  .Get();
    for (const auto& bytes : {cut, hugeCount, tooManyNames}) {
        WriteBook(5, bytes);
        CPhoneBook book(5);
        EXPECT_EQ(book.GetCount(), 0);
        book.AddEntry("kept", "1", "", "");
        // The failed load also drops the entry added since, leaving the book empty and not in its
        // former state.
        EXPECT_FALSE(book.Load());
        EXPECT_EQ(book.GetCount(), 0);
    }
}

TEST_F(PhoneBookTest, UnreadableFileLeavesTheBookAlone) {
    CPhoneBook book(6);
    book.AddEntry("kept", "1", "", "");
    fs::create_directory(BookPath(6));  // exists, but cannot be read as a file
    EXPECT_FALSE(book.Load());
    EXPECT_EQ(book.GetCount(), 1);
}

// A save that cannot be completed reports failure and leaves the old file
// whole: here the process may not write files longer than 64 bytes.
TEST_F(PhoneBookTest, FailedSaveReportsAndKeepsTheOldFile) {
    CPhoneBook book(7);
    book.AddEntry("a", "1", "", "");
    ASSERT_TRUE(book.Save());
    const auto before = ReadBook(7);

    // This name alone is longer than 64 bytes, so the save must run into the limit set below; the
    // first save took only 18.
    book.AddEntry(std::string(200, 'b'), "2", "", "");
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, so that the process may raise it again afterwards.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that Save
    // can report.
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the handler are restored, because
    // both act on the whole process, test output included.
    const bool saved = book.Save();
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBook(7), before);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir / "GROUPS")) {
        ++files;
    }
    EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(PhoneBookTest, SaveWithoutItsFolderFails) {
    CPhoneBook book(8);
    book.AddEntry("a", "1", "", "");
    // remove deletes a folder only when it is empty, which holds here because making a book writes
    // no file.
    fs::remove(m_dir / "GROUPS");
    EXPECT_FALSE(book.Save());
}

TEST_F(PhoneBookTest, BookMadeByNameHasNoFile) {
    // A book created through its runtime class is given no number and so has no path; Save has to
    // fail without writing anything.
    auto obj = CRuntimeClass::FromName("CPhoneBook")->CreateObject();
    auto* book = DynamicDowncast<CPhoneBook>(obj.get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetFileName(), "");
    book->AddEntry("a", "1", "", "");
    EXPECT_FALSE(book->Save());
    EXPECT_TRUE(fs::is_empty(m_dir / "GROUPS"));
}
