/*
 * Checks the model's containers and text helpers against temporary files and small in-memory
 * cases. The file tests save a filled map, read it back through a second map or as raw bytes, and
 * compare results, so a save must succeed before a load means anything. The container tests run as
 * one sequence on a single object, where each expectation depends on the calls before it. Results
 * follow a few conventions: 1 or 0 for success, -1 for a full array, and null for a missing entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/CCardArray.h"
#include "model/CData.h"
#include "model/CWordListMapOf.h"
#include "model/CWordPtrMapMap.h"
#include "model/MacroMaps.h"
#include "model/TrimText.h"
#include "platform/CArchive.h"
#include "platform/FileSystem.h"
#include "tests/support/CTempDir.h"

namespace {

std::unique_ptr<CData> MakeFunction(uint16_t typeId) {
    return std::make_unique<CData>(typeId, nullptr, 0x4000);
}

// Each key gets its own type id, so a lookup can show that the value belongs to its key and not
// just that some object came back. The map takes ownership of the three objects.
void FillMap(CSerMapStringToOb& map) {
    map.SetAt("alpha", MakeFunction(1));
    map.SetAt("beta", MakeFunction(2));
    map.SetAt("gamma", MakeFunction(3));
}

}  // namespace

TEST(SerMapStringToObTest, SaveAndLoadFile) {
    CTempDir dir;
    const std::string path = (dir / "RTMACRO.MAC").string();
    CSerMapStringToOb saved;
    FillMap(saved);
    ASSERT_EQ(saved.SaveFile(path), 1);

    CSerMapStringToOb loaded;
    // This key is absent from the file, so it would survive only if loading merged instead of
    // replacing.
    loaded.SetAt("stale", MakeFunction(9));
    ASSERT_EQ(loaded.LoadFile(path), 1);
    // Loading deletes what the map held first.
    EXPECT_EQ(loaded.GetCount(), 3u);
    EXPECT_EQ(loaded.Lookup("stale"), nullptr);
    auto* beta = DynamicDowncast<CData>(loaded.Lookup("beta"));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->FunctionTypeId(), 2);
}

TEST(SerMapStringToObTest, MissingAndTruncatedFiles) {
    CTempDir dir;
    CSerMapStringToOb map;
    FillMap(map);
    // A file that cannot be opened fails before the map is emptied, unlike a load that breaks off
    // part way.
    EXPECT_EQ(map.LoadFile((dir / "missing.mac").string()), 0);
    EXPECT_EQ(map.GetCount(), 3u);  // left as it was

    const std::string path = (dir / "cut.mac").string();
    ASSERT_EQ(map.SaveFile(path), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    // Cutting five bytes leaves the end of the last entry incomplete. The load returns 0 and ends
    // with fewer than three entries, so a caller must test the result and not rely on the
    // contents.
    bytes.resize(bytes.size() - 5);
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
    CSerMapStringToOb cut;
    EXPECT_EQ(cut.LoadFile(path), 0);
    EXPECT_LT(cut.GetCount(), 3u);
}

TEST(SerMapStringToObTest, FailedSaveKeepsOldFile) {
    CTempDir dir;
    const std::string path = (dir / "ENCPAGE.MAC").string();
    CSerMapStringToOb map;
    FillMap(map);
    ASSERT_EQ(map.SaveFile(path), 1);
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(path, before));

    // A value that cannot be stored makes the save fail before the file is touched.
    class CNotPersistent : public CObject {};
    map.SetAt("broken", std::make_unique<CNotPersistent>());
    EXPECT_EQ(map.SaveFile(path), 0);
    // A folder that cannot be written makes it fail too.
    EXPECT_EQ(map.SaveFile((dir / "no-such-folder" / "x.mac").string()), 0);

    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(before, after);
    // The folder must hold just the one saved file, which shows that neither failed save left a
    // temporary file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(MessageBoxTextsTest, CutAndReplace) {
    CMessageBoxID2TextMap map;
    // Texts are set by number but looked up by the number's decimal string, here 513 and "513". A
    // text of 300 characters is cut to 192, and the call still returns 1.
    ASSERT_EQ(map.SetText(513, std::string(300, 'x')), 1);
    CMessageBoxText text;
    ASSERT_EQ(map.GetText("513", text), 1);
    EXPECT_EQ(text.GetText(), std::string(192, 'x'));
    ASSERT_EQ(map.SetText(513, "second"), 1);
    EXPECT_EQ(map.GetCount(), 1u);
    ASSERT_EQ(map.GetText("513", text), 1);
    EXPECT_EQ(text.GetText(), "second");
    // A failed lookup must not write to the output argument, so a caller can preset a fallback
    // text.
    CMessageBoxText untouched;
    untouched.SetText("keep");
    EXPECT_EQ(map.GetText("514", untouched), 0);
    EXPECT_EQ(untouched.GetText(), "keep");
}

TEST(CardArrayTest, CapacityThree) {
    CObject a, b, c, d;
    CCardArray array(3);
    // Add returns the index it used, or -1 once the capacity given to the constructor is reached.
    EXPECT_EQ(array.Add(&a), 0);
    EXPECT_EQ(array.Add(&b), 1);
    EXPECT_EQ(array.Add(&c), 2);
    EXPECT_EQ(array.Add(&d), -1);
    // Removing closes the gap: with a, b, c held, c moves from index 2 to 1 and index 2 becomes
    // null. The next Add therefore returns 2, and indexes kept from before a removal may point at
    // another card.
    array.Remove(&b);
    EXPECT_EQ(array.GetAt(1), &c);
    EXPECT_EQ(array.GetAt(2), nullptr);
    EXPECT_EQ(array.GetAt(-1), nullptr);
    EXPECT_EQ(array.Add(&d), 2);

    CCardArray none(0);
    EXPECT_EQ(none.Add(&a), -1);
    EXPECT_EQ(none.GetAt(0), nullptr);
}

TEST(TrimTextTest, Cases) {
    const std::pair<std::string, std::string> cases[] = {
        {"  ab c \r\n", "ab c   "},
        {"   ", ""},
        {"plain", "plain"},
        {" a\rb ", "a b"},
    };
    // Spaces go from both ends, while CR and LF become spaces and stay. In the first case the
    // trailing LF shields the space and CR before it, so "ab c" keeps three spaces and the length
    // is 7.
    for (const auto& [in, out] : cases) {
        std::string text = in;
        EXPECT_EQ(TrimText(text), out.size()) << in;
        EXPECT_EQ(text, out);
    }
    char buffer[] = "  ab c \r\n";
    EXPECT_EQ(TrimText(buffer), 7u);
    EXPECT_STREQ(buffer, "ab c   ");
}

TEST(WordListMapTest, OrderCurrentListAndRemove) {
    CObject a, b, c, d;
    CWordListMap map;
    // The third argument of Add is a position to insert before and the fourth one to insert after;
    // with neither, the object goes to the end. The list grows as a; a, c; a, b, c; then d, a, b,
    // c.
    auto posA = map.Add(7, &a);
    map.Add(7, &c);
    map.Add(7, &b, {}, posA);  // after a
    auto posA2 = map.Add(7, &a);
    EXPECT_EQ(posA2.it, posA.it);  // already listed
    map.Add(7, &d, posA);          // before a

    std::vector<CObject*> order;
    // GetNext returns the object at pos and then advances pos, which tests false after the last
    // one.
    for (auto pos = map.GetHeadPosition(7); pos;) {
        order.push_back(map.GetNext(pos));
    }
    EXPECT_EQ(order, (std::vector<CObject*>{&d, &a, &b, &c}));
    std::vector<CObject*> reverse;
    for (auto pos = map.GetTailPosition(7); pos;) {
        reverse.push_back(map.GetPrev(pos));
    }
    EXPECT_EQ(reverse, (std::vector<CObject*>{&c, &b, &a, &d}));

    EXPECT_EQ(map.GetCount(7), 4);
    CObject* head = nullptr;
    EXPECT_EQ(map.GetCurrentHead(head), 1);
    EXPECT_EQ(head, &d);
    map.Remove(7, &d);
    EXPECT_EQ(map.IsInCurrentList(&d), 0);
    EXPECT_EQ(map.IsInCurrentList(&a), 1);
    // Asking for a key without a list also changes the current list: after key 8, GetCurrentHead
    // has nothing to return. GetCount(7) below makes the list of key 7 current again.
    EXPECT_FALSE(map.GetHeadPosition(8));
    EXPECT_EQ(map.GetCount(8), 0);
    EXPECT_EQ(map.GetCurrentHead(head), 0);

    // Asking whether a key's list holds an object leaves the current list.
    EXPECT_EQ(map.GetCount(7), 3);
    EXPECT_TRUE(map.IsInList(7, &a));
    EXPECT_FALSE(map.IsInList(7, &d));
    EXPECT_FALSE(map.IsInList(8, &a));
    EXPECT_EQ(map.GetCurrentHead(head), 1);
    EXPECT_EQ(head, &a);

    // Emptying the map also forgets the current list.
    map.RemoveAll();
    EXPECT_EQ(map.GetCurrentHead(head), 0);
    EXPECT_EQ(map.IsInCurrentList(&a), 0);
    EXPECT_EQ(map.GetCount(7), 0);
}

TEST(WordPtrMapMapTest, SetLookupRemove) {
    int x = 0;
    CWordPtrMapMap map;
    EXPECT_EQ(map.SetAt(1, 2, &x), 1);
    EXPECT_EQ(map.Lookup(1, 2), &x);
    // Both key parts must match: a wrong second part and a wrong first part each return 0 and
    // leave the stored entry alone.
    EXPECT_EQ(map.RemoveKey(1, 3), 0);
    EXPECT_EQ(map.RemoveKey(5, 2), 0);
    EXPECT_EQ(map.RemoveKey(1, 2), 1);
    EXPECT_EQ(map.Lookup(1, 2), nullptr);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0u);
}
