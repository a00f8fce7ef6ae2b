/*
 * Tests keys, key defaults and the key type table they both draw on. A function type id selects a
 * table row; loading a key, resetting its look and making a default from it each take some values
 * from that row and keep others. The tests build blocks by hand or set fields directly, then
 * compare single fields or the stored bytes. They also pin who owns the function object: a key and
 * a key default each hold their own, cloned or freshly made, so neither depends on the other's
 * lifetime.
 */
#include "model/keys/CKelvoKey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/FunctionFactory.h"
#include "model/FunctionTypes.h"
#include "model/keys/CKeyDefault.h"
#include "model/keys/KeyTypeTable.h"
#include "platform/Exceptions.h"
#include "tests/model/KeyFixtures.h"
#include "tests/support/ArchiveTestUtil.h"

namespace {

// Loads a key from a block without a function object.
void LoadKey(CKelvoKey& key, const KeyFixture& fields) {
    CByteBuilder b;
    KeyBlockWithoutFunction(b, fields);
    // A fatal failure returns from this helper only, so the caller still goes on to check its key.
    ASSERT_EQ(LoadBlock(key, b.Get()), 0u);
}

// Counts refreshes in a variable of the test, which stays readable while the key owns the control.
// The counter is held by reference and must outlive the control.
class CRecordingControl : public CKeyControl {
public:
    explicit CRecordingControl(int& refreshes) : m_refreshes(refreshes) {}
    void Refresh(const CKelvoKey&) override { ++m_refreshes; }

private:
    int& m_refreshes;
};

}  // namespace

// The table has a row for every function type but the two the editor does
// not lay out as keys of their own (32 and 36), plus 0 and 157, and ends
// with the end row.
TEST(KeyTypeTableTest, CoversEveryFunctionTypeOnce) {
    const auto rows = KeyTypeTable();
    ASSERT_EQ(rows.size(), 151u);
    EXPECT_EQ(rows.back().id, kKeyTypeEndRowId);
    std::set<int32_t> ids;
    // The first 150 rows must have distinct ids; the end row, number 151, is left out because it
    // stands for no function type.
    for (const KeyTypeRow& row : rows.first(150)) {
        EXPECT_TRUE(ids.insert(row.id).second) << "row " << row.id << " twice";
        EXPECT_STREQ(row.comment, "");
        EXPECT_GE(row.lines, CKelvoKey::kMinLines);
        EXPECT_LE(row.lines, CKelvoKey::kMaxLines);
    }
    // Comparing whole sets catches both a missing row and one too many. A new function type
    // therefore needs a row here, or an exception beside 32 and 36, and the row counts above
    // change with it.
    std::set<int32_t> expected = {0, kMapDisplayFunctionId};
    for (const FunctionTypeInfo& type : FunctionTypes()) {
        if (type.id != 32 && type.id != 36) {
            expected.insert(type.id);
        }
    }
    EXPECT_EQ(ids, expected);
}

TEST(KeyTypeTableTest, LookupFallsBackToRowZero) {
    struct Case {
        int32_t id;
        int32_t rowId;
    };
    // Ids without a row, such as 32 or 200, get row 0, but -1 finds the end row. 65535 must not be
    // taken for -1, which would happen if the id were narrowed to a signed 16-bit value.
    for (const Case c :
         std::vector<Case>{{47, 47}, {32, 0}, {36, 0}, {200, 0}, {65535, 0}, {-1, -1}, {157, 157}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetKeyTypeDefaults(c.id).id, c.rowId);
    }
    const KeyTypeRow& end = GetKeyTypeDefaults(-1);
    EXPECT_EQ(end.action, 1);
    EXPECT_EQ(end.off.borderColour, 0x000004u);
    // Two rows whose looks stand alone in the colour table.
    const KeyTypeRow& aux = GetKeyTypeDefaults(8);
    EXPECT_EQ(aux.on.bevelWidth, 1);
    EXPECT_EQ(aux.on.flashMode, 1);
    EXPECT_STREQ(GetKeyTypeDefaults(54).off.text, "Speaker Overide");
    EXPECT_STREQ(GetKeyTypeDefaults(97).on.text, "Interogate");
}

// The key block byte by byte: WORDs zero-extend, texts D and E come before
// the looks, and a stored key writes what it read.
TEST(KelvoKeyTest, BlockLayoutRoundTrips) {
    KeyFixture fields;
    // Both values have the top bit set, so a sign-extending read would show: 0xFFFF would become
    // -1 and 0x8001 would become -32767.
    fields.wordA = 0xFFFF;
    fields.wordB = 0x8001;
    fields.wordC = 7;
    fields.label = "DAY - MAIN";
    fields.functionName = "Select";
    fields.typeId = 47;
    fields.comment = "Fire 1";
    fields.x = 10;
    fields.y = 20;
    fields.width = 70;
    fields.height = 40;
    fields.action = 1;
    fields.lines = 1;
    fields.textD = "d";
    fields.textE = "e";
    fields.offText = "Off";
    fields.onText = "On";
    CByteBuilder b;
    KeyBlockWithoutFunction(b, fields);

    CKelvoKey key;
    ASSERT_EQ(LoadBlock(key, b.Get()), 0u);
    EXPECT_EQ(key.m_nKeyWordA, 0xFFFF);
    EXPECT_EQ(key.m_nKeyWordB, 0x8001);
    EXPECT_EQ(key.m_wKeyWordC, 7);
    EXPECT_EQ(key.m_strKeyLabel, "DAY - MAIN");
    EXPECT_EQ(key.m_strFunctionName, "Select");
    EXPECT_EQ(key.m_strComment, "Fire 1");
    EXPECT_EQ(key.GetFunction(), nullptr);
    EXPECT_EQ(key.m_nX, 10);
    EXPECT_EQ(key.m_nY, 20);
    EXPECT_EQ(key.m_strKeyTextD, "d");
    EXPECT_EQ(key.m_strKeyTextE, "e");
    EXPECT_EQ(key.m_offLook.m_strText, "Off");
    EXPECT_EQ(key.m_onLook.m_strText, "On");
    EXPECT_EQ(StoreBlock(key), b.Get());
}

// The fewest bytes a key record takes, which the screen loader relies on
// when it checks a key count against the bytes left.
TEST(KelvoKeyTest, EmptyKeyBlockIsTheSmallest) {
    CKelvoKey key;
    // A new key has empty texts and no function object, so nothing variable adds to the size. A
    // change to the block layout that moves this number also affects the loader's count check.
    EXPECT_EQ(StoreBlock(key).size(), 105u);
}

// What a load forces by function type when the key has no function object.
TEST(KelvoKeyTest, LoadAppliesTypeDefaultsWithoutFunction) {
    struct Case {
        const char* name;
        uint16_t typeId;
        int32_t storedAction, storedStyle, storedLines;
        int32_t action, style, lines;
    };
    // Each row gives the stored action, style and lines, then the same three after loading. Select
    // goes from 3, 2, 4 to 1, 0, 1, all forced. The volume types keep style 1 while action and
    // lines change. A channel cell keeps its 4 lines, but 99 is cut to 5 and -3 raised to 1,
    // whereas a group cell stored with 1 line gets 5.
    const std::vector<Case> cases = {
        {"select takes its row", 47, 3, 2, 4, 1, 0, 1},
        {"channel volume keeps its style", 21, 0, 1, 3, 3, 1, 1},
        {"speaker volume keeps its style", 55, 0, 1, 3, 3, 1, 1},
        {"plain key", 0, 2, 1, 3, 0, 0, 1},
        {"encoder stack", 31, 2, 0, 3, 0, 0, 1},
        {"entry display", 70, 2, 0, 3, 0, 0, 1},
        {"message receive", 71, 2, 0, 3, 0, 0, 1},
        {"channel cell keeps its lines", 14, 0, 1, 4, 2, 0, 4},
        {"aux input is momentary", 8, 1, 0, 2, 2, 0, 2},
        {"alert without function", 1, 2, 0, 3, 1, 0, 3},
        {"alert tone live without function", 120, 2, 0, 3, 1, 0, 3},
        {"aux output without function", 9, 0, 0, 2, 2, 0, 2},
        {"monitor without function", 37, 1, 0, 2, 2, 0, 2},
        {"rpt dis without function", 46, 2, 0, 2, 1, 0, 2},
        {"eip alert without function", 69, 2, 0, 2, 1, 0, 2},
        {"group cell takes five lines", 94, 0, 0, 1, 2, 0, 5},
        {"help uses row 0", 32, 0, 1, 3, 2, 0, 1},
        {"unknown type uses row 0", 200, 0, 1, 3, 2, 0, 1},
        {"lines beyond five are cut", 14, 2, 0, 99, 2, 0, 5},
        {"lines below one are raised", 14, 2, 0, -3, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyFixture fields;
        fields.typeId = c.typeId;
        fields.action = c.storedAction;
        fields.style = c.storedStyle;
        fields.lines = c.storedLines;
        // A new key for each case, so no forced value carries over to the next.
        CKelvoKey key;
        LoadKey(key, fields);
        EXPECT_EQ(key.m_nAction, c.action);
        EXPECT_EQ(key.m_nStyle, c.style);
        EXPECT_EQ(key.m_nLines, c.lines);
    }
}

TEST(KelvoKeyTest, EncoderSendTextsAreForced) {
    // For type 29 the stored texts lose to fixed ones, unlike the texts in the block layout test,
    // which load unchanged for type 47.
    KeyFixture fields;
    fields.typeId = 29;
    fields.offText = "GO";
    fields.onText = "STOP";
    CKelvoKey key;
    LoadKey(key, fields);
    EXPECT_EQ(key.m_offLook.m_strText, "SEND");
    EXPECT_EQ(key.m_onLook.m_strText, "ABORT");
}

TEST(KelvoKeyTest, NameParts) {
    struct Case {
        const char* label;
        const char* left;
        const char* right;
    };
    // The cases fit one rule: the left part ends one character before the first dash, and the
    // right part starts two characters after the last. The skipped character is normally the
    // space, but it is dropped whatever it is, so "AB-C" gives "A" and "". "X - Y - Z" gives "X"
    // and "Z", losing the middle.
    const std::vector<Case> cases = {
        {"DAY - 1", "DAY", "1"}, {"A-B", "", ""},         {"AB-", "A", ""},
        {"-AB", "", "B"},        {"no dash", "", ""},     {"", "", ""},
        {"AB-C", "A", ""},       {"X - Y - Z", "X", "Z"}, {"Group - Screen", "Group", "Screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CKelvoKey key;
        key.m_strKeyLabel = c.label;
        EXPECT_EQ(key.GetNameLeft(), c.left);
        EXPECT_EQ(key.GetNameRight(), c.right);
    }
}

// A key made from a key default takes a clone of its function and its look;
// x and y stay 0.
TEST(KelvoKeyTest, KeyFromDefault) {
    CKeyDefault keyDefault(47, nullptr);
    keyDefault.m_graphics.m_strComment = "from default";
    keyDefault.m_graphics.m_nWidth = 99;
    auto* function = keyDefault.GetFunction();
    ASSERT_NE(function, nullptr);
    // Marks the function, so that a clone can be told from a fresh object of the same type, which
    // would be unbound.
    function->m_wBindingKind = BIND_TRC;

    CKelvoKey key(&keyDefault);
    ASSERT_NE(key.GetFunction(), nullptr);
    EXPECT_NE(key.GetFunction(), function);
    EXPECT_EQ(key.GetFunction()->m_wBindingKind, BIND_TRC);
    EXPECT_EQ(key.m_wFunctionTypeId, 47);
    EXPECT_EQ(key.m_strComment, "from default");
    EXPECT_EQ(key.m_nWidth, 99);
    // Height, text and colour were not set above; they come from the defaults that the constructor
    // gave the key default for type 47.
    EXPECT_EQ(key.m_nHeight, 40);
    EXPECT_EQ(key.m_nX, 0);
    EXPECT_EQ(key.m_offLook.m_strText, "Select");
    EXPECT_EQ(key.m_onLook.m_crBackColour, 0x00FF00u);
}

// A copy owns a clone of the function: the copy survives deleting the
// original; the control of the copy is refreshed.
TEST(KelvoKeyTest, CopyClonesFunctionAndRefreshesControl) {
    auto original = std::make_unique<CKelvoKey>();
    original->SetFunction(std::make_unique<CData>(0, nullptr, 0x4000));
    original->GetFunction()->m_wAssignableChannel = 9;
    original->m_strKeyLabel = "A - B";
    original->m_nKeyWordA = 0;
    original->m_onLook.m_strText = "on";

    // Declared before the copy, so it is destroyed after the control that refers to it.
    int refreshes = 0;
    CKelvoKey copy;
    copy.m_pControl = std::make_unique<CRecordingControl>(refreshes);
    copy.CopyFrom(*original);
    // Copying a key onto itself must do nothing: the count stays at 1, and the function must not
    // be released before it is cloned.
    copy.CopyFrom(copy);
    EXPECT_EQ(refreshes, 1);
    // With the original gone, the checks below read only what the copy owns.
    original.reset();
    ASSERT_NE(copy.GetFunction(), nullptr);
    EXPECT_EQ(copy.GetFunction()->m_wAssignableChannel, 9);
    EXPECT_EQ(copy.m_strKeyLabel, "A - B");
    EXPECT_EQ(copy.m_nKeyWordA, 0);
    EXPECT_EQ(copy.m_onLook.m_strText, "on");

    CKelvoKey empty;
    // A source without a function clears the one the target had instead of leaving it in place.
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.GetFunction(), nullptr);
}

// "Use factory defaults": the row's size and looks, the key's own texts.
TEST(KelvoKeyTest, FactoryLookKeepsTexts) {
    CKelvoKey key;
    // The type id alone selects the row, as this key has no function object. Width 300 and the
    // back colour give way to the row's values, and "Fire" stays.
    key.m_wFunctionTypeId = 1;
    key.m_nWidth = 300;
    key.m_offLook.m_strText = "Fire";
    key.m_offLook.m_crBackColour = 0x123456;
    key.ApplyFactoryLook();
    EXPECT_EQ(key.m_nWidth, 60);
    EXPECT_EQ(key.m_nHeight, 50);
    EXPECT_EQ(key.m_offLook.m_strText, "Fire");
    EXPECT_EQ(key.m_offLook.m_crBackColour, 0x000080u);
    EXPECT_EQ(key.m_onLook.m_nBevelWidth, 3);
}

// "Set as function defaults": a fresh function of the type, the key's size
// and looks, the row's comment and behaviour.
TEST(KeyDefaultTest, FromKey) {
    CKelvoKey key;
    key.m_wFunctionTypeId = 47;
    key.SetFunction(CreateFunctionObject(47));
    // The binding must not reach the default: BIND_TRC here and BIND_NOT_BOUND below show that the
    // function is created anew, not cloned as in the opposite direction.
    key.GetFunction()->m_wBindingKind = BIND_TRC;
    key.m_nWidth = 123;
    key.m_nHeight = 45;
    // Action and lines differ from the row on purpose, so the check can tell the row's latching
    // action and single line from the key's own values.
    key.m_nAction = KEY_ACTION_MULTI_STATE;
    key.m_nLines = 3;
    key.m_offLook.m_strText = "Fire";
    key.m_onLook.m_crBackColour = 0x0000FF;
    const auto keyDefault = CKeyDefault::FromKey(key);
    ASSERT_NE(keyDefault->GetFunction(), nullptr);
    EXPECT_NE(keyDefault->GetFunction(), key.GetFunction());
    EXPECT_TRUE(IsFunctionOfType(keyDefault->GetFunction(), 47));
    EXPECT_EQ(keyDefault->GetFunction()->m_wBindingKind, BIND_NOT_BOUND);
    EXPECT_EQ(keyDefault->m_graphics.m_nWidth, 123);
    EXPECT_EQ(keyDefault->m_graphics.m_nHeight, 45);
    EXPECT_EQ(keyDefault->m_graphics.m_nAction, KEY_ACTION_LATCHING);
    EXPECT_EQ(keyDefault->m_graphics.m_nLines, 1);
    // Whole looks are compared, so the key's text "Fire" goes into the default along with the
    // colours.
    EXPECT_EQ(keyDefault->m_graphics.m_offLook, key.m_offLook);
    EXPECT_EQ(keyDefault->m_graphics.m_onLook, key.m_onLook);
}

TEST(KeyDefaultTest, BlockRoundTripsAndReplacesFunction) {
    CKeyDefault stored(47, nullptr);
    stored.GetFunction()->m_wBindingKind = BIND_TRC;
    stored.m_graphics.m_strComment = "c";
    stored.m_graphics.m_offLook.m_strText = "Off";
    const auto bytes = StoreBlock(stored);

    CKeyDefault loaded;
    ASSERT_EQ(LoadBlock(loaded, bytes), 0u);
    ASSERT_NE(loaded.GetFunction(), nullptr);
    EXPECT_EQ(loaded.GetFunction()->GetRuntimeClass(), stored.GetFunction()->GetRuntimeClass());
    EXPECT_EQ(loaded.GetFunction()->m_wBindingKind, BIND_TRC);
    EXPECT_EQ(loaded.m_graphics.m_strComment, "c");
    // Width 70 was never set here: it is the type's default, carried through the block into an
    // object built without a type.
    EXPECT_EQ(loaded.m_graphics.m_nWidth, 70);
    EXPECT_EQ(loaded.m_graphics.m_offLook.m_strText, "Off");
    EXPECT_EQ(StoreBlock(loaded), bytes);

    // A null function record loads as no function.
    CByteBuilder b;
    // DWORD 1 is the version and the zero WORD is the archive's tag for a null object. The target
    // still holds a function from the first load, so this also shows that loading drops the old
    // one.
    b.DWord(1).Word(0);
    const auto graphics = StoreBlock(loaded.m_graphics);
    b.Bytes(graphics);
    ASSERT_EQ(LoadBlock(loaded, b.Get()), 0u);
    EXPECT_EQ(loaded.GetFunction(), nullptr);
}

// A key default record whose function is not a function class fails.
TEST(KeyDefaultTest, FunctionOfWrongClassFails) {
    CKeyDefault keyDefault;
    CByteBuilder b;
    // A look object stands where the function belongs, with its full body and the graphics block
    // after it, so the wrong class is what fails and not a short block.
    b.DWord(1).NewClass("CKeyOnOffData");
    LookBlock(b, "x");
    b.Bytes(StoreBlock(keyDefault.m_graphics));
    EXPECT_THROW(LoadBlock(keyDefault, b.Get()), CArchiveException);
}
