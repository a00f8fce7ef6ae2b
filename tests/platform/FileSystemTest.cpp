#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "platform/CArchive.h"
#include "platform/CUniqueFd.h"
#include "platform/Cp1252.h"
#include "platform/Exceptions.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

TEST(Cp1252Test, RoundTripEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");      // e acute
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x99"), "\x92");  // right single quote
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");     // outside the code page
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");           // cut sequence
}

TEST(FileSystemTest, SinglePlainComponent) {
    const std::pair<const char*, bool> cases[] = {
        {"Dispatch", true}, {"group 1.scn", true}, {"", false},    {".", false},         {"..", false},
        {"a/b", false},     {"a\\b", false},       {"c:x", false}, {"tab\tname", false},
    };
    for (const auto& [name, ok] : cases) {
        EXPECT_EQ(IsSinglePlainComponent(name), ok) << name;
    }
}

TEST(FileSystemTest, MapsWindowsPathsUnderTheRoot) {
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    fs::create_directories(root / "Groups");
    std::ofstream(root / "Groups" / "QelMap.dat") << "x";

    // Existing entries are found whatever their case; new ones keep the given spelling.
    EXPECT_EQ(CRootFolder::Map("C:\\VEXL\\GROUPS\\QELMAP.DAT"), root / "Groups" / "QelMap.dat");
    EXPECT_EQ(CRootFolder::Map("c:\\vexl\\groups\\errors.log"), root / "Groups" / "errors.log");
    EXPECT_EQ(CRootFolder::Map("GROUPS\\new.scn"), root / "Groups" / "new.scn");
    EXPECT_EQ(CRootFolder::Map("c:\\windows\\kelvont.ini"), root / "WINDOWS" / "kelvont.ini");
    EXPECT_EQ(CRootFolder::Map("\\VEXL\\PROGRAM"), root / "PROGRAM");
    EXPECT_FALSE(CRootFolder::Map("d:\\vexl\\x"));
    EXPECT_FALSE(CRootFolder::Map("c:\\other\\x"));
    EXPECT_FALSE(CRootFolder::Map("c:\\vexl\\..\\etc\\passwd"));
    EXPECT_FALSE(CRootFolder::Map("groups/../../x"));

    // The program folder and its files, whatever their case; a name that is
    // no plain component gives the folder itself.
    fs::create_directories(root / "program");
    std::ofstream(root / "program" / "posvol.SET") << "x";
    EXPECT_EQ(CRootFolder::ProgramPath(), root / "program");
    EXPECT_EQ(CRootFolder::ProgramPath("PosVol.set"), root / "program" / "posvol.SET");
    EXPECT_EQ(CRootFolder::ProgramPath("recordings"), root / "program" / "recordings");
    for (const char* name : {"..", ".", "a/b", "..\\x", ""}) {
        EXPECT_EQ(CRootFolder::ProgramPath(name), root / "program") << name;
    }

    const char* argv[] = {"prog", "--root", "/tmp/elsewhere"};
    EXPECT_EQ(CRootFolder::Choose(3, argv), fs::path("/tmp/elsewhere"));
}

TEST(FileSystemTest, AtomicSave) {
    CTempDir dir;
    const fs::path path = dir / "data.bin";
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second = {4, 5};
    ASSERT_TRUE(SaveFileAtomically(path, first));
    ASSERT_TRUE(SaveFileAtomically(path, second));
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, second);

    // Owner-only files are created 0600.
    const fs::path secret = dir / "secret.dat";
    ASSERT_TRUE(SaveFileAtomically(secret, first, true));
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A store that raises leaves the old file and no temporary file.
    EXPECT_FALSE(StoreArchiveFile(path, [](CArchive& ar) {
        ar << uint8_t{9};
        throw CArchiveException(CArchiveException::generic, "fail");
    }));
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, second);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);

    // A folder that does not exist fails cleanly.
    EXPECT_FALSE(SaveFileAtomically(dir / "none" / "x.bin", first));
    EXPECT_FALSE(ReadWholeFile(dir / "none" / "x.bin", read));
    EXPECT_FALSE(ReadWholeFile(dir.Path(), read));  // a folder is not a file
}

// A save killed midway leaves its temporary file; the next save of the same
// file removes it, but not a save in progress (which holds its file locked)
// nor files of other names.
TEST(FileSystemTest, SaveRemovesTemporariesLeftByAKilledSave) {
    CTempDir dir;
    const auto make = [&dir](const std::string& name) {
        std::ofstream(dir / name) << "partial";
        return dir / name;
    };
    const fs::path stale = make(".data.bin.tmpA1b2C3");
    const fs::path busy = make(".data.bin.tmpZZZZZZ");
    const fs::path others[] = {make(".other.bin.tmpA1b2C3"), make(".data.bin.tmpA1b2C"),
                               make("data.bin.tmpA1b2C3"), make(".data.bin.tmpA1b2C3x")};
    const int busyFd = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busyFd, 0);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    ASSERT_TRUE(SaveFileAtomically(dir / "data.bin", std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(busy));
    for (const fs::path& other : others) {
        EXPECT_TRUE(fs::exists(other)) << other;
    }
    ::close(busyFd);
    ASSERT_TRUE(SaveFileAtomically(dir / "data.bin", std::vector<uint8_t>{3}));
    EXPECT_FALSE(fs::exists(busy));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 5);
}

// Another save of the same file that starts while one is about to rename its
// temporary file must leave that temporary alone: both saves succeed and the
// later rename wins.
TEST(FileSystemTest, SaveOverlappingAnotherSaveOfTheSameFileSucceeds) {
    CTempDir dir;
    static fs::path target;
    static bool nestedSaved = false;
    static bool tempSurvived = false;
    target = dir / "data.bin";
    nestedSaved = tempSurvived = false;
    SetSaveBeforeRenameHook([](const fs::path& temp) {
        SetSaveBeforeRenameHook(nullptr);  // the nested save runs without the hook
        nestedSaved = SaveFileAtomically(target, std::vector<uint8_t>{7, 7});
        tempSurvived = fs::exists(temp);
    });
    const bool saved = SaveFileAtomically(target, std::vector<uint8_t>{1, 2, 3});
    SetSaveBeforeRenameHook(nullptr);
    EXPECT_TRUE(nestedSaved);
    EXPECT_TRUE(tempSurvived);
    EXPECT_TRUE(saved);
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadWholeFile(target, read));
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

// Files are read into a buffer their thread keeps from load to load: a load
// sees its own file's bytes only, and a load made inside another keeps the
// outer file's bytes intact.
TEST(FileSystemTest, LoadArchiveFileSeesOnlyItsOwnBytes) {
    CTempDir dir;
    CLogCapture capture;  // the last load is refused
    const fs::path outer = dir / "outer.bin";
    const fs::path inner = dir / "inner.bin";
    const fs::path small = dir / "small.bin";
    ASSERT_TRUE(SaveFileAtomically(outer, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(SaveFileAtomically(inner, std::vector<uint8_t>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    ASSERT_TRUE(SaveFileAtomically(small, std::vector<uint8_t>{0x34, 0x12}));

    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t innerValue = 0;
    EXPECT_TRUE(LoadArchiveFile(outer, [&](CArchive& ar) {
        ar >> first;
        EXPECT_TRUE(LoadArchiveFile(inner, [&](CArchive& in) { in >> innerValue; }));
        ar >> second;
        EXPECT_TRUE(ar.AtEnd());
    }));
    EXPECT_EQ(first, 0x04030201u);
    EXPECT_EQ(second, 0x08070605u);
    EXPECT_EQ(innerValue, 0x09090909u);

    // After larger files, a two-byte file still holds two bytes.
    uint16_t word = 0;
    size_t left = 99;
    EXPECT_TRUE(LoadArchiveFile(small, [&](CArchive& ar) {
        ar >> word;
        left = ar.BytesRemaining();
    }));
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(left, 0u);
    uint32_t tooMuch = 0;
    EXPECT_FALSE(LoadArchiveFile(small, [&](CArchive& ar) { ar >> tooMuch; }));
}

// A FIFO (or any file that is not a regular one) planted where a file is
// loaded is refused at once: the open does not wait for a writer.
TEST(FileSystemTest, NonRegularFilesAreRefusedWithoutBlocking) {
    CTempDir dir;
    CLogCapture capture;
    const fs::path fifo = dir / "QELMAP.DAT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reads = std::async(std::launch::async, [&fifo] {
        std::vector<uint8_t> bytes;
        return static_cast<int>(ReadWholeFile(fifo, bytes)) + static_cast<int>(ReadFileToLoad(fifo, bytes)) +
               static_cast<int>(LoadArchiveFile(fifo, [](CArchive&) {}));
    });
    if (reads.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Release the blocked reads by opening the other end, then fail.
        while (reads.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const CUniqueFd writer(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        }
        FAIL() << "a read of a FIFO waited for a writer";
    }
    EXPECT_EQ(reads.get(), 0);
    const std::vector<std::string> log = capture.Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("cannot be read"), std::string::npos) << log[0];
}

// Each loader bounds what it reads; a longer file is refused by its length,
// before anything is allocated for it, with the bound in the message.
TEST(FileSystemTest, FilesLongerThanTheirBoundAreRefused) {
    CTempDir dir;
    CLogCapture capture;
    const fs::path path = dir / "bounded.bin";
    ASSERT_TRUE(SaveFileAtomically(path, std::vector<uint8_t>(4096, 7)));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileToLoad(path, bytes, 0, 4096));
    EXPECT_EQ(bytes.size(), 4096u);
    EXPECT_TRUE(capture.Take().empty());
    EXPECT_FALSE(ReadFileToLoad(path, bytes, 0, 4095));
    EXPECT_EQ(bytes.size(), 4096u);  // untouched
    EXPECT_FALSE(LoadArchiveFile(
        path, [](CArchive&) {}, 4095));
    EXPECT_FALSE(ReadWholeFile(path, bytes, 4095));
    std::vector<std::string> log = capture.Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("4096 bytes long or more, longer than the 4095 bytes"), std::string::npos)
        << log[0];

    // The general bound holds where a loader names none: a sparse file of
    // 64 GB is refused without an attempt to hold it.
    fs::resize_file(path, std::uintmax_t{64} << 30);
    EXPECT_FALSE(ReadFileToLoad(path, bytes));
    EXPECT_FALSE(ReadWholeFile(path, bytes));
    log = capture.Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("longer than the 67108864 bytes"), std::string::npos) << log[0];
}

TEST(FileSystemTest, LoadArchiveFileReportsDamage) {
    CTempDir dir;
    CLogCapture capture;
    const fs::path path = dir / "short.bin";
    ASSERT_TRUE(SaveFileAtomically(path, std::vector<uint8_t>{1, 0}));
    uint32_t value = 0;
    EXPECT_FALSE(LoadArchiveFile(path, [&value](CArchive& ar) { ar >> value; }));
    // Refused once, with the file and the reason.
    std::vector<std::string> log = capture.Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("archive"), std::string::npos) << log[0];
    uint16_t word = 0;
    EXPECT_TRUE(LoadArchiveFile(path, [&word](CArchive& ar) { ar >> word; }));
    EXPECT_EQ(word, 1);
    // A missing file is no damage and is not logged; a file too short for
    // its fixed layout, or not readable as a file, is.
    EXPECT_FALSE(LoadArchiveFile(dir / "missing.bin", [](CArchive&) {}));
    EXPECT_TRUE(capture.Take().empty());
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileToLoad(path, bytes, 3));
    EXPECT_FALSE(ReadFileToLoad(dir.Path(), bytes));
    EXPECT_TRUE(ReadFileToLoad(path, bytes, 2));
    log = capture.Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("2 bytes long"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("cannot be read"), std::string::npos) << log[1];
}
