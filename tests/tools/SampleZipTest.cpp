/*
 * Takes the sample configuration through a whole backup: written to one root, zipped, and unzipped
 * into an empty root, where the files must have the same paths and bytes. Between the two steps
 * libzip reads the archive directly, so its entry names are checked without the program's own
 * unzip code.
 */
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "platform/FileSystem.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

// Keys are paths relative to the folder, with forward slashes, so trees under different roots can
// be compared. An empty file has its entry too.
std::map<std::string, std::vector<uint8_t>> Files(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            ReadWholeFile(entry.path(), files[entry.path().lexically_relative(folder).generic_string()]);
        }
    }
    return files;
}

}  // namespace

TEST(SampleZip, TheSampleZipsAndRestoresInAFreshRootWithTheSameBytes) {
    CTempDir root;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(root.Path(), error)) << error;
    CTempDir out;
    // The archive lies outside both roots, so it cannot become part of what is zipped or compared.
    const fs::path archive = out / "PgmFiles.zip";
    {
        // ZipConfig is given only the archive and finds the files through the root folder. The
        // block ends this guard before the next one sets the fresh root.
        CRootFolderGuard guard(root.Path());
        ASSERT_EQ(ZipConfig(archive), kZipOk);
    }
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, nullptr);
    ASSERT_NE(zip, nullptr);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        // Each name is copied, because libzip's pointers are no longer valid once the archive is
        // discarded.
        names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    // Closes the archive without writing anything to it.
    zip_discard(zip);
    EXPECT_NE(std::find(names.begin(), names.end(), "vexl/groups/QELMAP.DAT"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "vexl/groups/SAMPLE/DISPATCH.SCN"), names.end());
    for (const std::string& name : names) {
        // Takes the last four characters, ".DAT" for "vexl/groups/QELMAP.DAT". A name shorter than
        // that makes substr throw, and an entry for a folder would fail the check.
        const std::string extension = name.substr(name.size() - 4);
        EXPECT_TRUE(extension == ".DAT" || extension == ".SCN" || extension == ".dat" || extension == ".scn")
            << name;
    }

    CTempDir fresh;
    CRootFolderGuard guard(fresh.Path());
    ASSERT_EQ(UnzipConfig(archive, false), kZipOk);
    // Comparing whole maps finds missing, extra and changed files alike.
    EXPECT_EQ(Files(CRootFolder::Map("c:\\vexl\\groups").value()), Files(SampleGroupsFolder(root.Path())));
}
