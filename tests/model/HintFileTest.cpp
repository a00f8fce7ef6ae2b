/*
 * Pins the hint file format byte by byte, by saving maps built in memory and by loading
 * hand-written bytes. A class is named in full once and referred to by index afterwards. A load
 * that fails partway keeps the hints already read, and saving that map over the file must then
 * fail.
 */
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/hints/CHintInfo.h"
#include "platform/FileSystem.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Writes straight into the map, so a number already in use loses its old hint.
void Add(CHintInfo& hints, uint16_t number, const std::string& text) {
    auto hint = std::make_unique<CPrgmHintData>();
    hint->m_strText = text;
    hints.m_hints[number] = std::move(hint);
}

std::vector<uint8_t> Bytes(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// 0xFFFF announces a new class; schema 0, the name length 13 (0x0D) and the 13 letters follow.
const std::vector<uint8_t> kClassRecord = {0xFF, 0xFF, 0x00, 0x00, 0x0D, 0x00, 'C', 'P', 'r', 'g',
                                           'm',  'H',  'i',  'n',  't',  'D',  'a', 't', 'a'};
const std::vector<uint8_t> kVersions = {1, 0, 0, 0, 1, 0, 0, 0};

}  // namespace

TEST(HintFile, WritesTheClassRecordOnceThenItsIndex) {
    CTempDir dir;
    CHintInfo hints;
    Add(hints, 3, "Hi");
    Add(hints, 4, "Ok");
    ASSERT_TRUE(SaveHints(hints, dir / "OPFN01.DAT"));
    // The header is DWORD 1, count 2 and first number 3. The second hint has number 4 and tag
    // 0x8001: the class flag 0x8000 plus index 1, the first class stored.
    EXPECT_EQ(Bytes(dir / "OPFN01.DAT"), Concat({{1, 0, 0, 0, 2, 0, 3, 0},
                                                 kClassRecord,
                                                 kVersions,
                                                 {2, 'H', 'i', 4, 0, 0x01, 0x80},
                                                 kVersions,
                                                 {2, 'O', 'k'}}));

    Add(hints, 9, "");
    ASSERT_TRUE(SaveHints(hints, dir / "three.dat"));
    const std::vector<uint8_t> three = Bytes(dir / "three.dat");
    int indexTags = 0;
    // Three hints of one class take one full record and two index tags.
    for (size_t i = 0; i + 1 < three.size(); ++i) {
        indexTags += three[i] == 0x01 && three[i + 1] == 0x80 ? 1 : 0;
    }
    EXPECT_EQ(indexTags, 2);

    CHintInfo loaded;
    ASSERT_TRUE(LoadHints(loaded, dir / "three.dat"));
    ASSERT_EQ(loaded.m_hints.size(), 3U);
    EXPECT_EQ(loaded.Find(4)->m_strText, "Ok");
    EXPECT_NE(dynamic_cast<const CPrgmHintData*>(loaded.Find(3)), nullptr);
}

TEST(HintFile, ADamagedFileKeepsWhatWasReadAndIsNeverWrittenBackShort) {
    CTempDir dir;
    // The last text claims two bytes but has one, so hint 3 is complete and hint 4 is not.
    const std::vector<uint8_t> whole = Concat({{1, 0, 0, 0, 2, 0, 3, 0},
                                               kClassRecord,
                                               kVersions,
                                               {2, 'H', 'i', 4, 0, 0x01, 0x80},
                                               kVersions,
                                               {2, 'O'}});
    ASSERT_TRUE(SaveFileAtomically(dir / "OPFN01.DAT", whole));
    CHintInfo hints;
    EXPECT_FALSE(LoadHints(hints, dir / "OPFN01.DAT"));
    ASSERT_EQ(hints.m_hints.size(), 1U);
    EXPECT_EQ(hints.Find(3)->m_strText, "Hi");
    // The map now holds one hint of two; writing it to this path would lose the rest of the file.
    EXPECT_FALSE(SaveHints(hints, dir / "OPFN01.DAT"));
    EXPECT_EQ(Bytes(dir / "OPFN01.DAT"), whole);

    // A missing file leaves the map as it was.
    EXPECT_FALSE(LoadHints(hints, dir / "missing.dat"));
    EXPECT_EQ(hints.m_hints.size(), 1U);

    // A class the program does not know ends the load.
    std::vector<uint8_t> unknown = Concat({{1, 0, 0, 0, 1, 0, 3, 0}, kClassRecord, kVersions, {0}});
    // Offset 14 is 8 header bytes plus 6 of tag, schema and length: the first letter of the class
    // name.
    unknown[14] = 'X';
    ASSERT_TRUE(SaveFileAtomically(dir / "unknown.dat", unknown));
    CHintInfo other;
    EXPECT_FALSE(LoadHints(other, dir / "unknown.dat"));
    EXPECT_TRUE(other.m_hints.empty());
}
