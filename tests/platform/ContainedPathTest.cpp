/*
 * Checks that a path is accepted only when it lies inside a given folder once links are resolved,
 * and that the resolved form is returned. One temporary tree with links in and out feeds a table
 * of absolute and relative paths. Two further calls cover a base that is missing or is a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ContainedPath.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

// A folder "pages" holding "a.html", a sub-folder "sub" and two links, one
// to a file outside and one to a file inside; "pages-old/a.html" and
// "secret.html" beside it.
TEST(ContainedPathTest, KeepsOnlyPathsThatResolveInsideTheFolder) {
    CTempDir dir;
    const fs::path pages = dir / "pages";
    fs::create_directories(pages / "sub");
    fs::create_directories(dir / "pages-old");
    std::ofstream(pages / "a.html") << "a";
    std::ofstream(dir / "pages-old" / "a.html") << "old";
    std::ofstream(dir / "secret.html") << "s";
    fs::create_symlink(dir / "secret.html", pages / "out.html");
    fs::create_symlink(pages / "a.html", pages / "in.html");
    fs::create_directory_symlink(dir.Path(), pages / "up");
    // Results are compared with the resolved folder, since the temporary path may itself run
    // through a link.
    const fs::path base = fs::canonical(pages);

    struct Case {
        fs::path path;
        std::optional<fs::path> expected;
    };
    // Links are judged by their target, so in.html yields a.html. A ".." is refused even where it
    // would end inside, as in sub/../a.html. The folder itself and an empty path are refused too.
    const std::vector<Case> cases = {
        {pages / "a.html", base / "a.html"},
        {"a.html", base / "a.html"},
        {pages / "sub" / "new.html", base / "sub" / "new.html"},  // need not exist
        {pages / "." / "a.html", base / "a.html"},
        {pages / "in.html", base / "a.html"},
        {pages / "sub/", base / "sub"},
        {pages / "out.html", std::nullopt},
        {pages / "up" / "secret.html", std::nullopt},
        {pages / ".." / "secret.html", std::nullopt},
        {pages / "sub" / ".." / "a.html", std::nullopt},
        {"../secret.html", std::nullopt},
        {dir / "pages-old" / "a.html", std::nullopt},
        {dir / "secret.html", std::nullopt},
        {pages, std::nullopt},
        {pages / ".", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(CanonicalPathInside(pages, c.path), c.expected);
    }
    EXPECT_EQ(CanonicalPathInside(dir / "missing", "a.html"), std::nullopt);
    EXPECT_EQ(CanonicalPathInside(pages / "a.html", "x"), std::nullopt) << "a file is no folder";
}
