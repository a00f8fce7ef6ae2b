/*
 * Checks how CKelvoNTDoc turns a screen file into live keys and a window rectangle. Most tests
 * write a small file with WriteScreen into a temporary folder, open it with OnOpenDocument and a
 * fixed screen size, and read the result through Keys() and KeyView(). Keys with a function are
 * placed ahead of the others in reverse file order, so an index into Keys() is generally not the
 * index in the file; hit testing follows the same order. Tests that need stored values beyond
 * those WriteScreen is given here load the file with CScreenFile, change it and save it before the
 * document opens it.
 */
#include "runtime/ui/screens/CKelvoNTDoc.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "model/functions/CRecorder.h"
#include "model/screens/CScreenFile.h"
#include "platform/Log.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/keys/CAliTextKey.h"
#include "runtime/ui/keys/CAssignmentListKey.h"
#include "runtime/ui/keys/CBrowserKeyView.h"
#include "runtime/ui/keys/CChannelCellKey.h"
#include "runtime/ui/keys/CEFJGroupCellKey.h"
#include "runtime/ui/keys/CIndicatorKey.h"
#include "runtime/ui/keys/CMessageTextKey.h"
#include "runtime/ui/keys/CRecorderKey.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/keys/CTddFormKey.h"
#include "runtime/ui/keys/CTextDisplayKey.h"
#include "runtime/ui/keys/CTimerKey.h"
#include "runtime/ui/tdd/CTddFormView.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CTempDir.h"

namespace {

// A fixed size, independent of the real display, so that the centring sums below can be written
// out.
const QSize kScreen(1024, 768);

// The names in document order, which is also the order in which KeyAt prefers overlapping keys.
std::vector<std::string> Names(const CKelvoNTDoc& doc) {
    std::vector<std::string> names;
    for (const auto& key : doc.Keys()) {
        names.push_back(CKelvoNTDoc::KeyView(*key)->Name());
    }
    return names;
}

// The index is the document's, not the file's; at() throws for one that is out of range instead of
// reading past the end.
QRect KeyRect(const CKelvoNTDoc& doc, size_t index) {
    return CKelvoNTDoc::KeyView(*doc.Keys().at(index))->GetRect();
}

class CKelvoNTDocTest : public testing::Test {
protected:
    CTempDir m_dir;
};

TEST_F(CKelvoNTDocTest, FunctionKeysLeadInReverseFileOrderAndTheOthersFollowInFileOrder) {
    // 47 Select, 59 Transmit; type 0 keys have no function.
    WriteScreen(m_dir / "MAIN.SCN", {{0, 0, 0, 50, 50, "a"},
                                     {47, 10, 10, 50, 50, "b"},
                                     {0, 20, 20, 50, 50, "c"},
                                     {59, 30, 30, 50, 50, "d"},
                                     {0, 40, 40, 50, 50, "e"}});
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    // In the file the function keys are b, d and the others a, c, e. The first group is turned
    // round to d, b and put in front; the second keeps its order.
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"d", "b", "a", "c", "e"}));
    EXPECT_EQ(CKelvoNTDoc::KeyView(*doc.Keys()[0])->FunctionType(), 59);
    EXPECT_EQ(CKelvoNTDoc::KeyView(*doc.Keys()[2])->FunctionType(), 0);
}

TEST_F(CKelvoNTDocTest, HitTestFindsTheFrontKeyAndOnlyStrictlyInside) {
    // The plain keys overlap from (50, 50) to (100, 100) and the function keys from (250, 50) to
    // (300, 100), so (75, 75) and (275, 75) each lie in two keys and show which one wins. The edge
    // cases use the first key: with x = 0 and width 100, neither x = 0 nor x = 100 hits it. A
    // plain QRect::contains would accept x = 0.
    WriteScreen(m_dir / "MAIN.SCN", {{0, 0, 0, 100, 100, "first plain"},
                                     {0, 50, 50, 100, 100, "second plain"},
                                     {47, 200, 0, 100, 100, "first function"},
                                     {59, 250, 50, 100, 100, "second function"}});
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    struct Case {
        QPoint point;
        const char* expected;  // null: no key
    } cases[] = {
        {{75, 75}, "first plain"},  // keys without function: the first of the file
        {{120, 120}, "second plain"},
        {{275, 75}, "second function"},  // function keys: the last of the file
        {{220, 20}, "first function"},
        {{0, 10}, nullptr},    // on the left edge
        {{100, 10}, nullptr},  // on the right edge (x + width)
        {{10, 0}, nullptr},    // on the top edge
        {{500, 500}, nullptr},
    };
    for (const Case& c : cases) {
        const CRtFunction* key = doc.KeyAt(c.point);
        if (c.expected == nullptr) {
            EXPECT_EQ(key, nullptr) << c.point.x() << "," << c.point.y();
        } else {
            ASSERT_NE(key, nullptr) << c.expected;
            EXPECT_EQ(CKelvoNTDoc::KeyView(*key)->Name(), c.expected);
        }
    }
}

TEST_F(CKelvoNTDocTest, TheScreenIsNamedByItsFileTitle) {
    // The differing text passed last must not become the name, which comes from the path.
    WriteScreen(m_dir / "MAIN.SCN", {}, true, 0, 0, 0, "SOMETHING ELSE");
    // Just the last extension is dropped; cutting at the first dot would give "A".
    WriteScreen(m_dir / "A.B.scn", {});
    CKelvoNTDoc main;
    ASSERT_TRUE(main.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    EXPECT_EQ(main.GetName(), "MAIN");
    CKelvoNTDoc dotted;
    ASSERT_TRUE(dotted.OnOpenDocument(m_dir / "A.B.scn", kScreen));
    EXPECT_EQ(dotted.GetName(), "A.B");
}

TEST_F(CKelvoNTDocTest, APopupIsFittedAroundItsKeys) {
    // The keys' bounding box starts at (200, 100) and is 300 x 150.
    WriteScreen(m_dir / "POP.SCN", {{47, 200, 100, 100, 50, "a"}, {59, 400, 200, 100, 50, "b"}}, false, 300,
                40);
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "POP.SCN", kScreen));
    ASSERT_EQ(Names(doc), (std::vector<std::string>{"b", "a"}));
    // Index 1 is "a", the first key of the file, because function keys are reversed. The shift
    // leaves a margin of 15 pixels: 15 - 200 = -185 and 15 - 100 = -85.
    EXPECT_EQ(KeyRect(doc, 1), QRect(15, 15, 100, 50));  // moved by (-185, -85)
    EXPECT_EQ(KeyRect(doc, 0), QRect(215, 115, 100, 50));
    // The margin counts on both sides, so 300 + 30 by 150 + 30; the stored place (300, 40) is on
    // the screen and is kept.
    EXPECT_EQ(doc.GetWindowRect(), QRect(300, 40, 330, 180));  // 30 pixels larger
    EXPECT_EQ(doc.Info().m_nX, 300);
    EXPECT_EQ(doc.Info().m_nY, 40);
}

TEST_F(CKelvoNTDocTest, APopupBeyondTheScreenIsCentredAndTheHeaderKeepsThePlace) {
    // The single key of 100 x 50 plus margins gives a window of 130 x 80. The axes are judged
    // separately: a stored x of 65535 is beyond 1024 and becomes (1024 - 130) / 2 = 447, while a y
    // of 40 beside it stays. The comparison is strict, so 1024 is kept and 1025 is centred.
    struct Case {
        int storedX, storedY;
        int x, y;
    } cases[] = {
        {65535, 40, (1024 - 130) / 2, 40},
        {40, 65535, 40, (768 - 80) / 2},
        {1024, 768, 1024, 768},  // on the edge: not beyond it
        {1025, 769, (1024 - 130) / 2, (768 - 80) / 2},
    };
    for (const Case& c : cases) {
        WriteScreen(m_dir / "POP.SCN", {{47, 500, 500, 100, 50, "a"}}, false, c.storedX, c.storedY);
        CKelvoNTDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(m_dir / "POP.SCN", kScreen));
        EXPECT_EQ(doc.GetWindowRect(), QRect(c.x, c.y, 130, 80)) << c.storedX << "," << c.storedY;
        // The header in memory must agree with the window rectangle, so a centred popup no longer
        // reports its stored place.
        EXPECT_EQ(doc.Info().m_nX, c.x);
        EXPECT_EQ(doc.Info().m_nY, c.y);
    }
    // A popup wider than the screen is centred at 0.
    WriteScreen(m_dir / "WIDE.SCN", {{47, 0, 0, 2000, 50, "a"}}, false, 65535, 0);
    CKelvoNTDoc wide;
    ASSERT_TRUE(wide.OnOpenDocument(m_dir / "WIDE.SCN", kScreen));
    // The width is 2000 + 30, and (1024 - 2030) / 2 would be -503; the position is held at 0 so
    // the left edge stays visible.
    EXPECT_EQ(wide.GetWindowRect(), QRect(0, 0, 2030, 80));
}

TEST_F(CKelvoNTDocTest, AFullScreenKeepsItsKeysWhereTheyAre) {
    // The same stored place that makes a popup centre itself has no effect here: a full screen
    // gets no window rectangle, and its header values stay as stored.
    WriteScreen(m_dir / "FULL.SCN", {{47, 200, 100, 100, 50, "a"}}, true, 65535, 65535);
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "FULL.SCN", kScreen));
    EXPECT_EQ(KeyRect(doc, 0), QRect(200, 100, 100, 50));
    EXPECT_TRUE(doc.GetWindowRect().isNull());
    EXPECT_EQ(doc.Info().m_nX, 65535);
}

TEST_F(CKelvoNTDocTest, APopupWithoutKeysIsAFrameOfItsMargins) {
    WriteScreen(m_dir / "EMPTY.SCN", {}, false, 65535, 10);
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "EMPTY.SCN", kScreen));
    // Without keys there is no bounding box to fit, which leaves 15 + 15 pixels each way. The
    // place is still corrected: x becomes (1024 - 30) / 2 = 497, and y stays 10.
    EXPECT_EQ(doc.GetWindowRect(), QRect((1024 - 30) / 2, 10, 30, 30));
}

TEST_F(CKelvoNTDocTest, AKeyViewTakesOverTheStoredKey) {
    const std::string longText(40, 'x');
    WriteScreen(m_dir / "MAIN.SCN",
                {{59, 0, 0, 80, 40, "transmit", 0x808080, longText}, {0, 0, 0, 80, 40, "plain"}});
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    const CScreenKey& transmit = *CKelvoNTDoc::KeyView(*doc.Keys()[0]);
    ASSERT_NE(transmit.Function(), nullptr);
    EXPECT_EQ(transmit.BehaviourKind(), CScreenKey::KindMomentary);
    // Of the 40 characters given, 31 arrive as the caption.
    EXPECT_EQ(transmit.UpLook().caption, std::string(31, 'x'));
    // A key without a function gives no feedback, whatever its action.
    const CScreenKey& plain = *CKelvoNTDoc::KeyView(*doc.Keys()[1]);
    EXPECT_EQ(plain.Function(), nullptr);
    EXPECT_EQ(plain.BehaviourKind(), CScreenKey::KindNoFeedback);
}

TEST_F(CKelvoNTDocTest, EachKeyGetsTheViewClassOfItsFunctionTypeAndItsOwnHandler) {
    struct Case {
        uint16_t type;
        // Held by reference because a type_info cannot be copied.
        const std::type_info& viewClass;
    } cases[] = {
        {14, typeid(CChannelCellKey)},  {45, typeid(CRecorderKey)},      {67, typeid(CTimerKey)},
        {71, typeid(CMessageTextKey)},  {84, typeid(CIndicatorKey)},     {106, typeid(CTextDisplayKey)},
        {121, typeid(CTextDisplayKey)}, {133, typeid(CTextDisplayKey)},  {134, typeid(CAliTextKey)},
        {141, typeid(CTddFormKey)},     {6, typeid(CAssignmentListKey)}, {94, typeid(CEFJGroupCellKey)},
        {154, typeid(CBrowserKeyView)}, {47, typeid(CScreenKey)},        {0, typeid(CScreenKey)},
    };
    std::vector<KeySpec> keys;
    for (const Case& c : cases) {
        // Each key is named after its type, so it can be found again below although the document
        // reorders the keys.
        keys.emplace_back(c.type, 0, 0, 80, 40, std::to_string(c.type));
    }
    WriteScreen(m_dir / "MAIN.SCN", keys);
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    ASSERT_EQ(doc.Keys().size(), std::size(cases));
    for (const Case& c : cases) {
        const auto it = std::find_if(doc.Keys().begin(), doc.Keys().end(), [&](const auto& key) {
            return CKelvoNTDoc::KeyView(*key)->Name() == std::to_string(c.type);
        });
        // Must stop the test here, since the lines below dereference the iterator.
        ASSERT_NE(it, doc.Keys().end()) << c.type;
        const CScreenKey& view = *CKelvoNTDoc::KeyView(**it);
        EXPECT_EQ(typeid(view), c.viewClass) << c.type;
        // The handler serves this key and works on the view's function.
        const CKeyPressHndlr* handler = (*it)->GetHandler();
        // Type 0 is among the cases, so a key without a function has a handler too, and that
        // handler reports type 0.
        ASSERT_NE(handler, nullptr) << c.type;
        // The handler has to point back to the very key that holds it.
        EXPECT_EQ(handler->GetRtFunction(), it->get()) << c.type;
        EXPECT_EQ(handler->GetFunctionType(), c.type) << c.type;
    }
}

TEST_F(CKelvoNTDocTest, AnExternalRecorderKeyShowsTheRecorderOnlyForTheDisplayCommand) {
    WriteScreen(m_dir / "MAIN.SCN", {{45, 0, 0, 80, 40, "display"}, {45, 0, 0, 80, 40, "command"}});
    CScreenFile file;
    ASSERT_TRUE(file.LoadFile(m_dir / "MAIN.SCN"));
    // Keys() of the file is in file order, so index 1 is "command"; the document then reverses the
    // two, which makes it index 0 there. The file has to be saved again because the document reads
    // it from disk.
    dynamic_cast<CRecorder&>(*file.Keys()[1]->GetFunction()).m_wCommand = 1;
    ASSERT_TRUE(file.SaveFile(m_dir / "MAIN.SCN"));
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    // Function keys lead in reverse file order.
    const CScreenKey& command = *CKelvoNTDoc::KeyView(*doc.Keys()[0]);
    const CScreenKey& display = *CKelvoNTDoc::KeyView(*doc.Keys()[1]);
    EXPECT_EQ(typeid(command), typeid(CScreenKey));
    EXPECT_EQ(typeid(display), typeid(CRecorderKey));
}

TEST_F(CKelvoNTDocTest, ABindingItsFunctionTypeCannotHaveIsLeftUnboundAndLogged) {
    // Speaker Volume (55) and Assignment Place Holder (3) are never bound to
    // a card; Transmit (59) may be.
    WriteScreen(m_dir / "MAIN.SCN",
                {{55, 0, 0, 80, 40, "volume"}, {3, 0, 0, 80, 40, "holder"}, {59, 0, 0, 80, 40, "transmit"}});
    CScreenFile file;
    ASSERT_TRUE(file.LoadFile(m_dir / "MAIN.SCN"));
    for (auto& key : file.Keys()) {
        // All three keys get the same binding. Transmit is the control: its binding has to
        // survive, which shows that the check goes by function type and does not clear bindings in
        // general.
        key->GetFunction()->m_wBindingKind = BIND_TRC;
        key->GetFunction()->m_card.m_wCage = 4;
        key->GetFunction()->m_card.m_wSlot = 5;
    }
    ASSERT_TRUE(file.SaveFile(m_dir / "MAIN.SCN"));

    std::vector<std::string> lines;
    // The sink writes to a local vector, so it must be removed before the test returns. That is
    // why the result of the open is kept and asserted after the sink is reset: a failing ASSERT
    // returns at once and would leave the sink with a dangling reference.
    SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    CKelvoNTDoc doc;
    const bool opened = doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen);
    SetLogSink(nullptr);
    ASSERT_TRUE(opened);
    // Looks a key up by name, as the document's order differs from the file's.
    const auto kindOf = [&doc](const std::string& name) {
        for (const auto& key : doc.Keys()) {
            if (CKelvoNTDoc::KeyView(*key)->Name() == name) {
                return CKelvoNTDoc::KeyView(*key)->GetFunctionData()->m_wBindingKind;
            }
        }
        // The type is spelled out because the return statements of a lambda without a declared
        // return type must agree; a bare 0 would be an int.
        return uint16_t{0};
    };
    EXPECT_EQ(kindOf("volume"), BIND_NOT_BOUND);
    EXPECT_EQ(kindOf("holder"), BIND_NOT_BOUND);
    EXPECT_EQ(kindOf("transmit"), BIND_TRC);
    // The key numbers in the log count from 1 in file order, so "volume" is key 1 although the
    // document does not keep that order. Nothing is logged for Transmit.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "screen MAIN.SCN: key 1 (function type 55) is bound to a kind of target its type cannot "
                  "have (2); it is left unbound",
                  "screen MAIN.SCN: key 2 (function type 3) is bound to a kind of target its type cannot "
                  "have (2); it is left unbound"}));
}

TEST_F(CKelvoNTDocTest, AFileThatCannotBeReadFailsTheOpenAndChangesNothing) {
    WriteScreen(m_dir / "GOOD.SCN", {{47, 0, 0, 80, 40, "a"}});
    {
        // The enclosing block closes the stream, so the file is complete before the document tries
        // to read it.
        std::ofstream damaged(m_dir / "BAD.SCN", std::ios::binary);
        damaged << "\x01\x00\x00\x00\x02";
    }
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "GOOD.SCN", kScreen));
    // Raised on purpose: after the two failed opens the flag is down again, while the name and
    // keys are still those of GOOD.SCN.
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnOpenDocument(m_dir / "BAD.SCN", kScreen));
    EXPECT_FALSE(doc.OnOpenDocument(m_dir / "MISSING.SCN", kScreen));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetName(), "GOOD");
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"a"}));
}

TEST_F(CKelvoNTDocTest, SavingWritesNothingAndClosingReportsTheName) {
    WriteScreen(m_dir / "MAIN.SCN", {{47, 0, 0, 80, 40, "a"}});
    // Taken before the document is opened, to compare with the size after saving.
    const auto before = std::filesystem::file_size(m_dir / "MAIN.SCN");
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir / "MAIN.SCN", kScreen));
    std::vector<std::string> closed;
    // The handler has to be set before OnCloseDocument, which passes it the screen's name.
    doc.SetCloseHandler([&](const std::string& name) { closed.push_back(name); });
    doc.SetModifiedFlag();
    // Saving reports success and clears the modified flag, yet the file keeps its size.
    EXPECT_TRUE(doc.OnSaveDocument(m_dir / "MAIN.SCN"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(std::filesystem::file_size(m_dir / "MAIN.SCN"), before);
    doc.OnCloseDocument();
    EXPECT_EQ(closed, (std::vector<std::string>{"MAIN"}));
}

}  // namespace
