// Every multi-line box the programs show is a CTextBox, the box that no
// paste from an empty clipboard ends: no source of theirs makes a Qt
// multi-line text box of its own (QTextBrowser, read-only, takes no paste).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(TextBoxUse, EveryMultiLineBoxOfTheProgramsIsATextBox) {
    namespace fs = std::filesystem;
    const fs::path source(VEXL_SOURCE_DIR);
    const char* const made[] = {"QPlainTextEdit", "QTextEdit", "getMultiLineText"};
    std::vector<std::string> found;
    size_t scanned = 0;
    for (const char* folder :
         {"apps", "control", "drawing", "editor", "model", "platform", "runtime", "widgets"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
                path.stem() == "CTextBox") {
                continue;
            }
            ++scanned;
            std::ifstream in(path);
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                if (std::any_of(std::begin(made), std::end(made),
                                [&](const char* name) { return line.find(name) != std::string::npos; })) {
                    found.push_back(fs::relative(path, source).string() + ":" + std::to_string(number) +
                                    ": " + line);
                }
            }
        }
    }
    EXPECT_GT(scanned, 100U) << "the sources were not found under " << source;
    std::string text;
    for (const std::string& line : found) {
        text += line + "\n";
    }
    EXPECT_TRUE(found.empty()) << "make these boxes CTextBox (widgets/CTextBox.h):\n" << text;
}

}  // namespace
