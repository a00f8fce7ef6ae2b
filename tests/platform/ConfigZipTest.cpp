/*
 * Exercises backup and restore of the configuration tree on real folders and zip files. The
 * fixture lays out a small groups tree under a temporary root, which a guard makes the root that
 * ZipConfig and UnzipConfig work on, and a second temporary folder takes the archives. Tests build
 * archives with MakeArchive, or with ArchiveClaiming where the headers must state sizes the data
 * does not have. They then compare Tree snapshots from before and after, and several count folder
 * entries to catch temporary files or folders left behind.
 */
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "platform/FileSystem.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes can be read back at once.
    std::ofstream(path, std::ios::binary) << text;
}

// Every file below a folder with its bytes, by path below it.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // This test follows a link to a file, so such a link is listed under its own name with its
        // target's bytes. The iterator does not descend into linked folders, so nothing behind
        // those appears.
        if (entry.is_regular_file()) {
            std::vector<uint8_t> bytes;
            ReadWholeFile(entry.path(), bytes);
            // Keys use forward slashes and are relative to the folder, such as "SAMPLE/notes.txt",
            // so trees under different roots compare equal.
            files[entry.path().lexically_relative(folder).generic_string()] =
                std::string(bytes.begin(), bytes.end());
        }
    }
    return files;
}

std::vector<std::string> MemberNames(const fs::path& archive) {
    std::vector<std::string> names;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, nullptr);
    EXPECT_NE(zip, nullptr);
    if (zip == nullptr) {
        return names;
    }
    // Names come out in the order the archive stores them, which lets callers check that order
    // too.
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    // The names were copied into strings above, because the pointers libzip returns belong to the
    // archive and end with it. Nothing was changed, so the archive is discarded rather than
    // written.
    zip_discard(zip);
    return names;
}

struct SEntry {
    std::string name;
    std::string data;
    // When set, the member is marked as a symbolic link and data holds the link's target.
    bool link = false;
};

// An archive of the given entries, stored uncompressed but for those of
// more than 64 kB, which are deflated.
void MakeArchive(const fs::path& path, const std::vector<SEntry>& entries) {
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(zip, nullptr);
    for (const SEntry& e : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close below,
        // so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        // No overwrite flag is given, so two entries with exactly the same name fail the assertion
        // below. Names that differ only in case are accepted as separate members.
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name;
        // Small members stay stored so that their text can be found and altered in the archive's
        // raw bytes, as the checksum test does. Deflating the large ones keeps a member of many
        // equal bytes small on disk.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 e.data.size() > 65536 ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
        if (e.link) {
            // For Unix entries the file mode sits in the upper 16 bits of the attributes, hence
            // the shift. Without the link type there, the member would pass for an ordinary file
            // whose text happens to be a path.
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// An archive of stored members, each four bytes of data whose headers claim
// `claimed` bytes (name, claimed size).
std::vector<uint8_t> ArchiveClaiming(const std::vector<std::pair<std::string, uint32_t>>& members) {
    // The bytes are laid out by hand because libzip would record the true sizes. Local headers
    // with their data come first, then the central directory, then the end record. For the single
    // member "vexl/groups/big.dat" (19 letters) that is 30 + 19 + 4 = 53 bytes, then 46 + 19 = 65,
    // then 22, or 140 in all.
    std::vector<uint8_t> out;
    // Zip numbers are little-endian whatever the host: 0x1234 is written as 34 12. The cast keeps
    // the low byte, so higher bits of v are dropped.
    const auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // Writes either kind of header, since their middle fields agree. The central kind has one more
    // field near the start and several before the name, ending in the offset of the matching local
    // header.
    const auto header = [&](const std::string& name, uint32_t claimed, bool central, uint32_t offset) {
        put32(central ? 0x02014b50 : 0x04034b50);
        if (central) {
            put16(20);
        }
        put16(20);
        put16(0);
        put16(0);
        put16(0);
        put16(0);
        put32(0);
        // The packed size is the true four bytes, so a reader finds the next header where it
        // belongs; the unpacked size that follows is the claim under test.
        put32(4);
        put32(claimed);
        put16(static_cast<uint32_t>(name.size()));
        put16(0);
        if (central) {
            put16(0);
            put16(0);
            put16(0);
            put32(0);
            put32(offset);
        }
        out.insert(out.end(), name.begin(), name.end());
    };
    std::vector<uint32_t> offsets;
    for (const auto& [name, claimed] : members) {
        // Taken before the header is appended, so it points at the header's first byte, as the
        // central directory needs.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        header(name, claimed, false, 0);
        out.insert(out.end(), {'a', 'b', 'c', 'd'});
    }
    const uint32_t centralAt = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < members.size(); ++i) {
        header(members[i].first, members[i].second, true, offsets[i]);
    }
    // Must be computed before the end record is appended, or that record would count as part of
    // the directory.
    const uint32_t centralSize = static_cast<uint32_t>(out.size()) - centralAt;
    put32(0x06054b50);
    put16(0);
    put16(0);
    // The counts are 16 bits wide, so this builder suits fewer than 65536 members.
    put16(static_cast<uint32_t>(members.size()));
    put16(static_cast<uint32_t>(members.size()));
    put32(centralSize);
    put32(centralAt);
    put16(0);
    return out;
}

class ConfigZip : public testing::Test {
protected:
    // Three configuration files and one text file that is none. They are created out of name
    // order, so a sorted archive shows that the backup did the sorting. Tests rely on these counts
    // and lengths, so a change here alters expected numbers further down.
    ConfigZip() {
        WriteText(Groups() / "QELMAP.DAT", "system map");
        WriteText(Groups() / "GROUPS.DAT", "groups");
        WriteText(Groups() / "SAMPLE" / "DISPATCH.SCN", "dispatch");
        WriteText(Groups() / "SAMPLE" / "notes.txt", "not configuration");
    }
    fs::path Groups() const { return m_root / "GROUPS"; }

    CTempDir m_root;
    // Declared after m_root because members are built in order and the guard needs that folder's
    // path. Destruction runs in reverse, so the guard goes before the folder does.
    CRootFolderGuard m_guard{m_root.Path()};
    // Kept apart from m_root so that archives never mix with the entries counted there.
    CTempDir m_out;
};

}  // namespace

TEST_F(ConfigZip, StoresOnlyConfigurationFilesAndRestoresTheSameBytes) {
    const fs::path archive = m_out / "PgmFiles.zip";
    ASSERT_EQ(ZipConfig(archive), kZipOk);
    EXPECT_EQ(MemberNames(archive),
              (std::vector<std::string>{"vexl/groups/GROUPS.DAT", "vexl/groups/QELMAP.DAT",
                                        "vexl/groups/SAMPLE/DISPATCH.SCN"}));
    // The archive must be the sole entry: a temporary file left by the save would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_out.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(archive).permissions() & fs::perms::others_read, fs::perms::others_read);

    CTempDir fresh;
    // From here the root is an empty folder, while Groups() still names the fixture's tree, which
    // serves as the expected result.
    CRootFolderGuard freshRoot(fresh.Path());
    // With true the archive is only tested, so the groups folder must still be absent afterwards;
    // the same call with false creates it.
    ASSERT_EQ(UnzipConfig(archive, true), kZipOk);
    EXPECT_FALSE(fs::exists(fresh / "GROUPS"));
    ASSERT_EQ(UnzipConfig(archive, false), kZipOk);
    std::map<std::string, std::string> expected = Tree(Groups());
    expected.erase("SAMPLE/notes.txt");
    // The path is looked up through Map because the restore chooses the spelling of the folders it
    // creates.
    EXPECT_EQ(Tree(CRootFolder::Map("c:\\vexl\\groups").value()), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(fresh.Path()), fs::directory_iterator()), 1);
}

TEST_F(ConfigZip, RestoreLaysTheArchiveOverTheCurrentTreeWhateverTheCase) {
    const fs::path archive = m_out / "a.zip";
    // A folder the archive makes is found again by its later members,
    // whatever their case.
    MakeArchive(archive, {{"vexl/groups/qelmap.dat", "restored map"},
                          {"VEXL/GROUPS/sample/new.scn", "new"},
                          {"vexl/groups/Fresh/ONE.SCN", "one"},
                          {"vexl/groups/FRESH/two.scn", "two"},
                          {"vexl/groups/fresh/one.scn", "one again"}});
    ASSERT_EQ(UnzipConfig(archive, false), kZipOk);
    const std::map<std::string, std::string> tree = Tree(Groups());
    EXPECT_EQ(tree.at("QELMAP.DAT"), "restored map");
    EXPECT_EQ(tree.at("SAMPLE/new.scn"), "new");
    // The last member of a name wins for the content, but the spelling made first stays:
    // "fresh/one.scn" overwrites "Fresh/ONE.SCN" rather than adding a second file.
    EXPECT_EQ(tree.at("Fresh/ONE.SCN"), "one again");
    EXPECT_EQ(tree.at("Fresh/two.scn"), "two");
    // The fixture's four files plus new.scn, ONE.SCN and two.scn; a second folder or file
    // differing only in case would raise this number.
    EXPECT_EQ(tree.size(), 7U);
    EXPECT_EQ(tree.at("SAMPLE/notes.txt"), "not configuration");
    EXPECT_EQ(tree.at("GROUPS.DAT"), "groups");
}

TEST_F(ConfigZip, HostileArchivesAreRefusedAndChangeNothing) {
    const std::map<std::string, std::string> before = Tree(Groups());
    // The first archive puts a valid member ahead of the bad one. A restore that wrote members as
    // it met them would leave ok.dat behind and fail the comparison at the end.
    const std::vector<std::vector<SEntry>> hostile = {
        {{"vexl/groups/ok.dat", "fine"}, {"vexl/groups/../x.dat", "climb"}},
        {{"/etc/x.dat", "absolute"}},
        {{"c:/vexl/groups/x.dat", "drive"}},
        {{"vexl/groups/link.dat", "/etc/passwd", true}},
        {{"vexl/program/x.dat", "elsewhere"}},
        {{"vexl/groups/run.exe", "program"}},
        {{"vexl/groups/sample\\x.scn", "backslash"}},
    };
    for (size_t i = 0; i < hostile.size(); ++i) {
        const fs::path archive = m_out / ("h" + std::to_string(i) + ".zip");
        MakeArchive(archive, hostile[i]);
        // The unacceptable member is the last one in each list, so it is the one to name on
        // failure.
        EXPECT_NE(UnzipConfig(archive, false), kZipOk) << hostile[i].back().name;
    }
    const fs::path huge = m_out / "huge.zip";
    const std::vector<uint8_t> claiming = ArchiveClaiming({{"vexl/groups/big.dat", 0xF0000000U}});
    ASSERT_TRUE(SaveFileAtomically(huge, claiming));
    EXPECT_NE(UnzipConfig(huge, false), kZipOk);
    EXPECT_NE(CheckConfigZip(claiming), kZipOk);

    // One byte of stored data changed: the CRC no longer matches.
    const fs::path bad = m_out / "crc.zip";
    MakeArchive(bad, {{"vexl/groups/a.dat", "first file"}, {"vexl/groups/b.dat", "CRC-CHECKED"}});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(bad, bytes));
    const std::string text(bytes.begin(), bytes.end());
    // This works because the member is stored, not deflated. It is also the second member, so the
    // restore has to verify all data before it writes the first file.
    bytes[text.find("CRC-CHECKED")] = 'X';
    ASSERT_TRUE(SaveFileAtomically(bad, bytes));
    EXPECT_EQ(UnzipConfig(bad, true), kZipDamaged);
    EXPECT_EQ(UnzipConfig(bad, false), kZipDamaged);

    EXPECT_EQ(Tree(Groups()), before);
    // GROUPS must be the only entry under the root, so no working folder may remain beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root.Path()), fs::directory_iterator()), 1);
}

// An archive that cannot be read at all (a missing disk or file) is told
// apart from a file that is there but is no archive or a damaged one.
TEST_F(ConfigZip, OpenFailuresTellAMissingArchiveFromADamagedOne) {
    const fs::path good = m_out / "good.zip";
    // The long first member takes up most of the file, so cutting the file in half ends inside its
    // data and loses the central directory, where a reader starts.
    MakeArchive(good, {{"vexl/groups/a.dat", std::string(2000, 'a')}, {"vexl/groups/b.dat", "second"}});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(good, bytes));
    const std::vector<uint8_t> cut(bytes.begin(),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    const std::string text = "plain text, no archive";
    const std::vector<uint8_t> plain(text.begin(), text.end());
    const struct Case {
        const char* name;
        const std::vector<uint8_t>* content;  // null: no file at all
        int result;
    } cases[] = {
        {"missing.zip", nullptr, kZipCannotOpen},
        {"plain.zip", &plain, kZipDamaged},
        {"cut.zip", &cut, kZipDamaged},
    };
    const std::map<std::string, std::string> before = Tree(Groups());
    for (const Case& c : cases) {
        const fs::path archive = m_out / c.name;
        // A missing file has no bytes to check in memory, so that case runs through the disk route
        // alone.
        if (c.content != nullptr) {
            ASSERT_TRUE(SaveFileAtomically(archive, *c.content));
            EXPECT_EQ(CheckConfigZip(*c.content), c.result) << c.name;
        }
        EXPECT_EQ(UnzipConfig(archive, true), c.result) << c.name;
        EXPECT_EQ(UnzipConfig(archive, false), c.result) << c.name;
    }
    EXPECT_EQ(Tree(Groups()), before);
}

// "count" screens spread over groups of 256, each "<bytes>" long.
std::vector<SEntry> ManyScreens(size_t count, size_t bytes = 1) {
    std::vector<SEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        // Number 300, for example, becomes "vexl/groups/G1/S300.SCN", as 300 / 256 is 1. The
        // running number keeps each name distinct.
        entries.push_back({"vexl/groups/G" + std::to_string(i / 256) + "/S" + std::to_string(i) + ".SCN",
                           std::string(bytes, 'k')});
    }
    return entries;
}

// Archives at and beyond the bounds of what a configuration holds: those
// beyond are refused by the check alone (which writes nothing), in memory as
// on disk, with the bound passed and what passed it, and a restore of them
// changes nothing. Sizes beyond the bounds are claimed by the headers, which
// the check refuses before it reads any data.
TEST_F(ConfigZip, ArchivesBeyondTheBoundsAreRefusedBeforeAnythingIsWritten) {
    const std::string zeros(kZipMaxMemberBytes, '\0');
    std::vector<std::pair<std::string, uint32_t>> overTotal;
    // The loop includes its upper end: 268,435,456 / 16,777,216 is 16, so it adds 17 members. Each
    // is within the bound for one file, and only their sum of 285,212,672 is too large.
    for (uint64_t i = 0; i <= kZipMaxTotalBytes / kZipMaxMemberBytes; ++i) {
        overTotal.emplace_back("vexl/groups/Z" + std::to_string(i) + ".DAT", kZipMaxMemberBytes);
    }
    const auto written = [this](const std::vector<SEntry>& entries) {
        const fs::path archive = m_out / "bounds.zip";
        MakeArchive(archive, entries);
        std::vector<uint8_t> bytes;
        // The explicit limit of 1 GB replaces the reader's default, so a large test archive is not
        // turned down while it is being prepared.
        EXPECT_TRUE(ReadWholeFile(archive, bytes, size_t{1} << 30));
        return bytes;
    };
    // Depth counts every name below the groups folder, the last included: "a/b/c/d/deep.scn" is 5
    // and refused, "a/b/c/deep.scn" is 4 and allowed. An empty refusal stands for an archive that
    // is accepted.
    const struct {
        const char* what;
        std::vector<uint8_t> archive;
        SZipRefusal refusal;
        bool restore = false;  // also restored when taken
    } cases[] = {
        {"one member too many",
         written(ManyScreens(kZipMaxMembers + 1)),
         {kZipTooMany, "", kZipMaxMembers + 1}},
        {"one folder too deep",
         written({{"vexl/groups/a/b/c/d/deep.scn", "deep"}}),
         {kZipTooDeep, "a/b/c/d/deep.scn", 5}},
        {"a folder entry too deep",
         written({{"vexl/groups/a/b/c/d/e/", ""}}),
         {kZipTooDeep, "a/b/c/d/e/", 5}},
        {"a member a byte too large",
         written({{"vexl/groups/BIG.DAT", zeros + '\0'}}),
         {kZipTooLarge, "BIG.DAT", kZipMaxMemberBytes + 1}},
        {"a member claiming 4 GB",
         ArchiveClaiming({{"vexl/groups/G/BIG.SCN", 0xF0000000U}}),
         {kZipTooLarge, "G/BIG.SCN", 0xF0000000U}},
        {"members too large together",
         ArchiveClaiming(overTotal),
         {kZipTooLargeInAll, "", kZipMaxTotalBytes + kZipMaxMemberBytes}},
        {"a link past the raised count",
         [&] {
             // One screen short of the limit, so the link brings the count exactly to what is
             // allowed. The refusal must therefore come from the link, and it names the member by
             // its full path in the archive.
             std::vector<SEntry> entries = ManyScreens(kZipMaxMembers - 1);
             entries.push_back({"vexl/groups/G0/LINK.SCN", "/etc/passwd", true});
             return written(entries);
         }(),
         {kZipRefused, "vexl/groups/G0/LINK.SCN", 0}},
        {"as deep as allowed", written({{"vexl/groups/a/b/c/deep.scn", "deep"}}), {}, true},
        {"a member as large as allowed", written({{"vexl/groups/BIG.DAT", zeros}}), {}, true},
        {"as many members as allowed", written(ManyScreens(kZipMaxMembers)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, because files restored by an accepted case stay in the tree
        // for the following ones.
        const std::map<std::string, std::string> before = Tree(Groups());
        const fs::path archive = m_out / "bounds.zip";
        ASSERT_TRUE(SaveFileAtomically(archive, c.archive));
        SZipRefusal inMemory;
        EXPECT_EQ(CheckConfigZip(c.archive, &inMemory), c.refusal.result);
        SZipRefusal onDisk;
        CLogCapture log;
        // Archives expected to be refused go through a real restore, which proves that nothing is
        // written. Accepted ones are merely tested unless marked, which spares writing 32,768
        // files.
        const bool testOnly = c.refusal.result == kZipOk && !c.restore;
        EXPECT_EQ(UnzipConfig(archive, testOnly, &onDisk), c.refusal.result);
        // The check in memory and the restore from disk must give the same reason, member and
        // amount.
        for (const SZipRefusal& r : {inMemory, onDisk}) {
            EXPECT_EQ(r.result, c.refusal.result);
            EXPECT_EQ(r.member, c.refusal.member);
            EXPECT_EQ(r.amount, c.refusal.amount);
        }
        // The log names the refusal as the messages do.
        if (c.refusal.result != kZipOk) {
            // Comparing the whole list also requires that the refusal is logged exactly once.
            EXPECT_EQ(log.Take(), std::vector<std::string>{"unzip: refused " + archive.string() + ": " +
                                                           DescribeZipRefusal(c.refusal)});
            EXPECT_EQ(Tree(Groups()), before);
        } else if (c.restore) {
            EXPECT_GT(Tree(Groups()).size(), before.size());
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(m_root.Path()), fs::directory_iterator()), 1);
    }
}

// A link inside the groups folder (a group kept elsewhere) stays as it is: a
// restore keeps it and never writes through it, a backup stores nothing
// behind it.
TEST_F(ConfigZip, LinksInTheGroupsFolderAreKeptAndNeverWrittenThrough) {
    CTempDir elsewhere;
    WriteText(elsewhere / "SHARED.SCN", "shared screen");
    fs::create_directory_symlink(elsewhere.Path(), Groups() / "LINKED");
    fs::create_symlink(elsewhere / "SHARED.SCN", Groups() / "LINKED.DAT");
    const auto linksKept = [&] {
        // With an error code, a link that was replaced by a real file or folder gives an empty
        // path and a failed expectation instead of an exception.
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(Groups() / "LINKED", ec), elsewhere.Path());
        EXPECT_EQ(fs::read_symlink(Groups() / "LINKED.DAT", ec), elsewhere / "SHARED.SCN");
        EXPECT_EQ(Tree(elsewhere.Path()),
                  (std::map<std::string, std::string>{{"SHARED.SCN", "shared screen"}}));
    };

    const fs::path backup = m_out / "backup.zip";
    ASSERT_EQ(ZipConfig(backup), kZipOk);
    // Neither LINKED.DAT nor SHARED.SCN may appear, although both have names that a backup would
    // otherwise take.
    EXPECT_EQ(MemberNames(backup),
              (std::vector<std::string>{"vexl/groups/GROUPS.DAT", "vexl/groups/QELMAP.DAT",
                                        "vexl/groups/SAMPLE/DISPATCH.SCN"}));

    const fs::path other = m_out / "other.zip";
    MakeArchive(other, {{"vexl/groups/QELMAP.DAT", "restored map"}});
    ASSERT_EQ(UnzipConfig(other, false), kZipOk);
    EXPECT_EQ(Tree(Groups()).at("QELMAP.DAT"), "restored map");
    linksKept();

    const std::map<std::string, std::string> before = Tree(Groups());
    // Three ways through a link: a new file in the linked folder, a file that already exists
    // there, and the linked file itself. Two use another case, so links must be recognised after
    // the case-blind lookup.
    for (const char* through :
         {"vexl/groups/linked/NEW.SCN", "vexl/groups/LINKED/SHARED.SCN", "vexl/groups/linked.dat"}) {
        const fs::path archive = m_out / "through.zip";
        // The ordinary first member must not be written either; one blocked member stops the whole
        // restore.
        MakeArchive(archive, {{"vexl/groups/QELMAP.DAT", "not this either"}, {through, "through a link"}});
        EXPECT_EQ(UnzipConfig(archive, false), kZipCannotWrite) << through;
        EXPECT_EQ(Tree(Groups()), before);
        linksKept();
    }
}

// A backup takes only what a restore would: a tree with a file larger, more
// bytes in all, a file deeper or more files than an archive may hold, or a
// name a restore refuses, is refused before anything is written, the old
// archive kept as it was, with the bound and the file named.
TEST_F(ConfigZip, ABackupIsRefusedWhereARestoreWouldBe) {
    const fs::path archive = m_out / "PgmFiles.zip";
    WriteText(archive, "old archive");
    // Files of a given size, their bytes never written (sparse): only their
    // size is looked at before the refusal.
    const auto sized = [](const fs::path& path, uint64_t size) {
        WriteText(path, "");
        // Growing the empty file leaves a hole that takes almost no disk space, so even 256 MB in
        // all is cheap to set up.
        fs::resize_file(path, size);
    };
    // The fixture's configuration files: "system map", "groups", "dispatch".
    const uint64_t small = 10 + 6 + 8;
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        SZipRefusal refusal;
    } cases[] = {
        {"a 17 MB screen",
         [&](const fs::path& g) { sized(g / "SAMPLE" / "BIG.SCN", 17 << 20); },
         {kZipTooLarge, "SAMPLE/BIG.SCN", 17 << 20}},
        {"more bytes in all",
         [&](const fs::path& g) {
             for (uint64_t i = 0; i < kZipMaxTotalBytes / kZipMaxMemberBytes; ++i) {
                 sized(g / "BIG" / ("S" + std::to_string(i) + ".SCN"), kZipMaxMemberBytes);
             }
         },
         {kZipTooLargeInAll, "", kZipMaxTotalBytes + small}},
        {"a screen too deep",
         [](const fs::path& g) { WriteText(g / "a" / "b" / "c" / "d" / "LEFT.SCN", "deep"); },
         {kZipTooDeep, "a/b/c/d/LEFT.SCN", 5}},
        {"a name a restore refuses",
         [](const fs::path& g) { WriteText(g / "SAMPLE" / "A\\B.SCN", "x"); },
         {kZipRefused, "SAMPLE/A\\B.SCN", 0}},
        {"one file too many",
         [](const fs::path& g) {
             // Starts at 3 for the three configuration files already there: 32,766 new files make
             // 32,769, one over the limit.
             for (size_t i = 3; i <= kZipMaxMembers; ++i) {
                 std::ofstream(g / "MANY" / ("S" + std::to_string(i) + ".SCN")) << 's';
             }
         },
         {kZipTooMany, "", kZipMaxMembers + 1}},
    };
    // A plain output stream does not create folders, so the one for the many files is made here
    // and carried into each copy.
    fs::create_directories(Groups() / "MANY");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy, so no case sees another's files. The guard below is
        // declared after the copy and so ends before the folder is removed.
        CTempDir copy;
        fs::copy(Groups(), copy / "GROUPS", fs::copy_options::recursive);
        CRootFolderGuard root(copy.Path());
        c.make(copy / "GROUPS");
        SZipRefusal refusal;
        EXPECT_EQ(ZipConfig(archive, &refusal), c.refusal.result);
        EXPECT_EQ(refusal.result, c.refusal.result);
        EXPECT_EQ(refusal.member, c.refusal.member);
        EXPECT_EQ(refusal.amount, c.refusal.amount);
        // Reads the whole output folder, which shows both that the old content survived and that
        // no temporary file lies beside it.
        EXPECT_EQ(Tree(m_out.Path()), (std::map<std::string, std::string>{{"PgmFiles.zip", "old archive"}}));
    }
    // Deep folders without configuration files, and files that are none,
    // are no reason to refuse.
    WriteText(Groups() / "a" / "b" / "c" / "d" / "e" / "notes.txt", "deep notes");
    // The root is the fixture's own tree again, as the guards of the loop have ended. Success
    // replaces the placeholder text, so the following test reads a real archive.
    ASSERT_EQ(ZipConfig(archive), kZipOk);
    EXPECT_EQ(UnzipConfig(archive, true), kZipOk);
}

// Amounts are given with thousands separators: 17 << 20 reads as 17,825,792. Bounds on the whole
// archive name no member, and a result that is not about a bound, such as damage, yields an empty
// text.
TEST(ConfigZipRefusal, TheDescriptionNamesTheBoundAndWhatPassedIt) {
    EXPECT_EQ(DescribeZipRefusal({kZipTooLarge, "SAMPLE/BIG.SCN", 17 << 20}),
              "the file SAMPLE/BIG.SCN holds 17,825,792 bytes, more than the 16,777,216 a file of a "
              "configuration archive may hold");
    EXPECT_EQ(DescribeZipRefusal({kZipTooLargeInAll, "", 300000000}),
              "its files hold 300,000,000 bytes in all, more than the 268,435,456 a configuration archive "
              "may hold");
    EXPECT_EQ(DescribeZipRefusal({kZipTooMany, "", 40000}),
              "it holds 40,000 files, more than the 32,768 a configuration archive may hold");
    EXPECT_EQ(DescribeZipRefusal({kZipTooDeep, "a/b/c/d/X.SCN", 5}),
              "\"a/b/c/d/X.SCN\" lies 5 levels below the groups folder, deeper than the 4 a configuration "
              "archive may hold");
    EXPECT_EQ(DescribeZipRefusal({kZipDamaged, "", 0}), "");
}

// The largest group the position program opens backs up and restores whole.
TEST_F(ConfigZip, AGroupOfTenThousandScreensBacksUpAndRestores) {
    for (int i = 0; i < 10000; ++i) {
        std::ofstream(Groups() / "SAMPLE" / ("S" + std::to_string(i) + ".SCN"), std::ios::binary)
            << "screen " << i;
    }
    const fs::path archive = m_out / "PgmFiles.zip";
    ASSERT_EQ(ZipConfig(archive), kZipOk);
    CTempDir fresh;
    CRootFolderGuard freshRoot(fresh.Path());
    ASSERT_EQ(UnzipConfig(archive, false), kZipOk);
    std::map<std::string, std::string> expected = Tree(Groups());
    expected.erase("SAMPLE/notes.txt");
    const std::map<std::string, std::string> restored = Tree(CRootFolder::Map("c:\\vexl\\groups").value());
    // The 10,000 screens plus the fixture's three configuration files. The fixed number guards
    // against both trees being short in the same way.
    EXPECT_EQ(restored.size(), 10003U);
    EXPECT_EQ(restored, expected);
}

TEST_F(ConfigZip, AFailedZipKeepsTheOldArchive) {
    const fs::path archive = m_out / "PgmFiles.zip";
    WriteText(archive, "old archive");
    fs::remove_all(Groups());
    // An absent groups folder counts as nothing to store, and the existing archive must not be
    // replaced by an empty one.
    EXPECT_EQ(ZipConfig(archive), kZipNothingToStore);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(archive, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old archive");
    // The target's folder does not exist here, yet the result is still about the source, not about
    // writing.
    EXPECT_EQ(ZipConfig(m_out / "no-folder" / "x.zip"), kZipNothingToStore);
}
