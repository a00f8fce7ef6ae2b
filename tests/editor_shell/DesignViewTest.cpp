// The design view driven by the mouse and the menus on a copy of the
// sample: moving, resizing, clipboard, delete, lock, function copies,
// macro recording, the Tool Box, and what reaches the disk.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include "control/host/CHostedControl.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/ClipboardKeys.h"
#include "editor/shell/design/KeyOperations.h"
#include "editor/shell/toolbox/CToolBox.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CArchive.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/HexText.h"

namespace fs = std::filesystem;

namespace {

// Gives the bytes a key would write to disk, so two keys can be compared field for field without
// naming the fields. The cast is needed because Serialize is not const and serves both directions;
// a default-built archive stores, so the key is only read here.
std::vector<uint8_t> KeyBytes(const CKelvoKey& key) {
    CArchive ar;
    const_cast<CKelvoKey&>(key).Serialize(ar);
    return ar.Buffer();
}

// Integer middle of the key's rectangle: a key at {100, 100, 180, 140} gives (140, 120). A click
// there reaches the key only if no other key lies on top of it.
QPoint Centre(const CKelvoKey& key) {
    const CRect r = GetKeyRect(key);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Each test starts with the editor running on a fresh sample, DISPATCH open and its first view at
// hand. Both pointers are borrowed from the running application and must not be used once TearDown
// has destroyed it.
class DesignViewTest : public CEditorFixture {
protected:
    void SetUp() override {
        CEditorFixture::SetUp();
        ASSERT_TRUE(StartEditor());
        m_doc = OpenSampleScreen("DISPATCH");
        ASSERT_NE(m_doc, nullptr);
        m_view = m_doc->GetFirstView();
        ASSERT_NE(m_view, nullptr);
        // The tests index the first keys directly. An ASSERT that fails in SetUp keeps the test
        // body from running, so no test starts on a short list.
        ASSERT_GE(m_doc->Keys().size(), 4U);
    }
    CKelvoKey& Key(size_t i) { return *m_doc->Keys().at(i); }
    void Command(uint32_t id) { m_app->Frame().OnCommand(id); }
    // The move must come first: the view works out m_nHitCode while the pointer hovers, and the
    // press then acts on what was hit.
    void Click(QPoint p) {
        Move(*m_view, p);
        Press(*m_view, p);
        Release(*m_view, p);
    }
    // A key of its own on an empty place of the screen, selected alone.
    CKelvoKey* AddKeyAt(int x, int y, const CKeyDefault* keyDefault = nullptr) {
        CKelvoKey* key = m_doc->AddKey(CLumox12::kProgId, x, y, keyDefault, true);
        return key;
    }

    CKelvowinDoc* m_doc = nullptr;
    CKelvowinView* m_view = nullptr;
};

// A dragged key lands on the grid; Ctrl+S writes its screen alone, and the
// file differs from the old one only in that key's place.
TEST_F(DesignViewTest, DragSnapsTheKeyAndSaveWritesOnlyThatChange) {
    // Loaded before the drag, since the save below replaces this file on the disk.
    CScreenFile before;
    ASSERT_TRUE(before.LoadFile(SampleScreenPath("DISPATCH")));
    const auto otherFiles = FolderBytes(Root());
    CKelvoKey& key = Key(0);
    const CRect old = GetKeyRect(key);
    Drag(*m_view, Centre(key), Centre(key) + QPoint(33, 47));
    // The expected place comes from the view's own SnapRect, called with 1 for a move of the whole
    // key. The two checks for multiples of ten below hold the result to the grid independently of
    // that function.
    CRect expected = old.Offset(33, 47);
    m_view->SnapRect(expected, 1);
    EXPECT_EQ(GetKeyRect(key), expected);
    EXPECT_EQ(expected.left % 10, 0);
    EXPECT_EQ(expected.top % 10, 0);
    // The model and the hosted control's window are moved separately, so both are checked.
    EXPECT_EQ(KeyControl(key)->Window()->geometry(), ToQRect(expected));
    EXPECT_TRUE(m_doc->IsModified());

    Command(57603);
    EXPECT_FALSE(m_doc->IsModified());
    auto after = FolderBytes(Root());
    const std::string screen = fs::relative(SampleScreenPath("DISPATCH"), Root()).string();
    // FolderBytes keys its map by the path relative to the root, so the screen's name must be made
    // relative in the same way or the erase would match nothing.
    after.erase(screen);
    auto unchanged = otherFiles;
    unchanged.erase(screen);
    after.erase("PROGRAM/kelvowin.ini");
    unchanged.erase("PROGRAM/kelvowin.ini");
    // The ini file may change while the editor runs, so it is left out in whatever folder it lies.
    // The iterator must be taken from erase, because the erased one is no longer valid.
    for (auto it = after.begin(); it != after.end();) {
        it = it->first.ends_with("kelvowin.ini") ? after.erase(it) : std::next(it);
    }
    for (auto it = unchanged.begin(); it != unchanged.end();) {
        it = it->first.ends_with("kelvowin.ini") ? unchanged.erase(it) : std::next(it);
    }
    // Comparing the whole maps also catches a file added or removed by the save, not just one
    // whose bytes changed.
    EXPECT_EQ(after, unchanged);

    CScreenFile saved;
    ASSERT_TRUE(saved.LoadFile(SampleScreenPath("DISPATCH")));
    ASSERT_EQ(saved.Keys().size(), before.Keys().size());
    EXPECT_TRUE(saved.m_info == before.m_info);
    // The clicked key moved to the end of the list only when it is empty;
    // find it by its old place.
    size_t moved = 0;
    // Saved and old keys are compared index by index, so the order of the list is checked too. The
    // dragged key gets its old corner back in the loaded copy first; after that its bytes must
    // match as well, which shows that nothing but the place was changed.
    for (size_t i = 0; i < saved.Keys().size(); ++i) {
        CKelvoKey& savedKey = *saved.Keys()[i];
        if (GetKeyRect(savedKey) == expected) {
            ++moved;
            savedKey.m_nX = old.left;
            savedKey.m_nY = old.top;
        }
        EXPECT_EQ(KeyBytes(savedKey), KeyBytes(*before.Keys()[i])) << "key " << i;
    }
    // Without this count a save that wrote the key at its old place would pass the byte comparison
    // above.
    EXPECT_EQ(moved, 1U);
}

// Drags the right handle of a selected key, first far past the left edge and then outwards. The
// key's own rectangle is looked at only after the release; until then the drag shows in m_rcTrack.
TEST_F(DesignViewTest, ResizeMovesOneEdgeAndKeepsSixPixels) {
    CKelvoKey& key = Key(0);
    const CRect old = GetKeyRect(key);
    Click(Centre(key));
    ASSERT_EQ(m_view->Selection().size(), 1U);
    // The handle sits in the middle of the right edge. Hovering there gives hit code 6, the same
    // code that SnapRect takes below to snap that edge alone.
    const QPoint rightHandle(old.right, (old.top + old.bottom) / 2);
    Move(*m_view, rightHandle);
    EXPECT_EQ(m_view->m_nHitCode, 6);
    Press(*m_view, rightHandle);
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kResize);
    // The pointer is 50 pixels to the left of the left edge, which would give a negative width;
    // the tracked rectangle stops at 6 pixels instead.
    Move(*m_view, {old.left - 50, rightHandle.y()});
    EXPECT_EQ(m_view->m_rcTrack.Width(), 6);
    // The drag goes on from the clamped state, so this also shows that the limit does not stick
    // once the pointer comes back.
    Move(*m_view, {old.right + 26, rightHandle.y()});
    Release(*m_view, {old.right + 26, rightHandle.y()});
    CRect expected{old.left, old.top, old.right + 26, old.bottom};
    m_view->SnapRect(expected, 6);
    EXPECT_EQ(GetKeyRect(key), expected);
    EXPECT_EQ(GetKeyRect(key).left, old.left);
    EXPECT_EQ(GetKeyRect(key).right % 10, 0);
}

// Dragging only the right handle must set both sides, since this kind of key stays square.
TEST_F(DesignViewTest, AliDisplayStaysSquareInStepsOf32) {
    CKeyDefault ali(134, nullptr);
    CKelvoKey* key = AddKeyAt(400, 100, &ali);
    ASSERT_NE(key, nullptr);
    // The border counts in the size, so it is fixed before the drags and the sides below depend on
    // it.
    key->m_offLook.m_nBorderWidth = 4;
    // With a border of 4 on either side, 8 pixels are not part of the steps. A width of 300 leaves
    // 292, which holds 9 steps of 32: 288 + 8 = 296. A width of 100 does not shrink to 3 steps or
    // fewer but ends at 7 × 32 + 8 = 232.
    const struct {
        int width;
        int side;
    } cases[] = {{300, 296}, {100, 232}};
    for (const auto& c : cases) {
        // The same key serves both cases, so its rectangle and handle are read anew: the second
        // drag starts from the 296 pixels the first one left.
        m_view->ClearSelection();
        m_view->SelectKey(key);
        const CRect r = GetKeyRect(*key);
        const QPoint handle(r.right, (r.top + r.bottom) / 2);
        Move(*m_view, handle);
        Press(*m_view, handle);
        Move(*m_view, {r.left + c.width, handle.y()});
        Release(*m_view, {r.left + c.width, handle.y()});
        EXPECT_EQ(key->m_nWidth, c.side) << c.width;
        EXPECT_EQ(key->m_nHeight, c.side) << c.width;
    }
}

// Copy puts the clipboard form on the clipboard; Paste drops the keys at a
// click on an empty place; Undo brings the copy back at the top left.
TEST_F(DesignViewTest, CopyPasteUndoAndDelete) {
    // The key is created at a known place and is the only one selected, so the bytes and sizes
    // checked below belong to it alone.
    m_view->ClearSelection();
    CKelvoKey* key = AddKeyAt(100, 100);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(GetKeyRect(*key), (CRect{100, 100, 180, 140}));
    Command(57634);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray bytes = mime->data(QLatin1String(kClipboardMimeType));
    // The next check builds a range of the first 16 bytes, which must exist before the iterators
    // are formed.
    ASSERT_GE(bytes.size(), 16);
    EXPECT_EQ(HexBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16)),
              "8C 00 00 00 78 00 00 00 01 00 00 00 01 00 FF FF");
    // The size of the copied block is kept beside the clipboard: 180 - 100 = 80 wide and 140 - 100
    // = 40 high.
    EXPECT_EQ(m_app->Data().m_cxClip, 80);
    EXPECT_EQ(m_app->Data().m_cyClip, 40);

    const size_t count = m_doc->Keys().size();
    // Paste adds nothing by itself. It puts the view into a mode that waits for the click, and
    // that click ends the mode.
    Command(57637);
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kPaste);
    // The click becomes the top left corner, rounded to the nearest ten: 703 goes down to 700 and
    // 707 up to 710. The copy keeps its 80 by 40 pixels, hence 780 and 750.
    Click({703, 707});
    EXPECT_EQ(m_doc->Keys().size(), count + 1);
    ASSERT_EQ(m_view->Selection().size(), 1U);
    EXPECT_EQ(GetKeyRect(*m_view->Selection().front()), (CRect{700, 710, 780, 750}));
    EXPECT_NE(KeyControl(*m_view->Selection().front()), nullptr);
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kIdle);

    // The pasted key is still selected, so the delete takes that one and the original stays.
    Command(57632);
    EXPECT_EQ(m_doc->Keys().size(), count);
    EXPECT_TRUE(m_view->Selection().empty());
    EXPECT_EQ(m_view->m_bUndoable, 1);
    // The deleted key returns with its size but not its place: it is put at 0, 0. The flag drops
    // back to 0, so one delete can be undone once.
    Command(57643);
    EXPECT_EQ(m_doc->Keys().size(), count + 1);
    ASSERT_EQ(m_view->Selection().size(), 1U);
    EXPECT_EQ(GetKeyRect(*m_view->Selection().front()), (CRect{0, 0, 80, 40}));
    EXPECT_EQ(m_view->m_bUndoable, 0);
}

// Puts malformed data under the editor's own clipboard type and pastes it directly, without the
// click. A paste must be all or nothing: no key is added and the document is not marked as
// changed.
TEST_F(DesignViewTest, HostileClipboardPastesNothing) {
    const size_t count = m_doc->Keys().size();
    // Cleared first, so that the check at the end speaks of these pastes alone.
    m_doc->SetModifiedFlag(false);
    // Apart from the empty one, the samples begin with the same 12 bytes as the good copy in the
    // test above. One ends right there, one matches the good form for 16 bytes and breaks off
    // after two more, and the others differ from it after byte 12.
    const std::vector<QByteArray> hostile{
        QByteArray(),
        QByteArray::fromHex("8C0000007800000001000000"),
        QByteArray::fromHex("8C00000078000000010000000100FFFF0100"),
        QByteArray::fromHex("8C000000780000000100000001000000"),
        QByteArray::fromHex("8C0000007800000001000000FFFFFFFFFFFF"),
    };
    for (const QByteArray& data : hostile) {
        // The clipboard takes ownership of the object, so each round needs a new one and nothing
        // is deleted here.
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(kClipboardMimeType), data);
        QApplication::clipboard()->setMimeData(mime);
        m_view->PasteAt(300, 300);
        EXPECT_EQ(m_doc->Keys().size(), count) << data.toHex().toStdString();
    }
    EXPECT_FALSE(m_doc->IsModified());
}

// With the lock on, a drag neither moves nor selects a key, yet a double-click still opens the
// key's sheet, which the fake dialogs count.
TEST_F(DesignViewTest, LockStopsAllButDoubleClick) {
    CKelvoKey& key = Key(0);
    const CRect old = GetKeyRect(key);
    Command(32786);
    EXPECT_EQ(m_view->m_bLocked, 1);
    Drag(*m_view, Centre(key), Centre(key) + QPoint(60, 60));
    EXPECT_EQ(GetKeyRect(key), old);
    EXPECT_TRUE(m_view->Selection().empty());
    DoubleClick(*m_view, Centre(key));
    EXPECT_EQ(m_dialogs->keySheets, 1);
}

TEST_F(DesignViewTest, CopyFunctionNeedsExactlyOneKeyAndPastesOnlyOntoItsTypeOrEmptyKeys) {
    // Both answers must be queued before the commands, as each message box takes its answer while
    // the command is still running. The first command runs with nothing selected, the second with
    // two keys.
    m_boxes->SetNextAnswer(IDOK);
    m_boxes->SetNextAnswer(IDOK);
    Command(32792);
    m_view->SelectKey(&Key(0));
    m_view->SelectKey(&Key(1));
    Command(32792);
    const auto asked = m_boxes->Asked();
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].text, "Please select an object first!");
    EXPECT_EQ(asked[1].text, "Select only one button for 'Copy Fuction'");
    EXPECT_EQ(asked[1].caption, "Varenta NT");

    // A source and keys of another type and of no type.
    CKelvoKey* source = &Key(0);
    CKelvoKey* other = nullptr;
    // There is no break, so the last key with a different, nonzero type is taken. The ASSERT below
    // ends the test if the sample holds none.
    for (const auto& key : m_doc->Keys()) {
        if (key->m_wFunctionTypeId != 0 && key->m_wFunctionTypeId != source->m_wFunctionTypeId) {
            other = key.get();
        }
    }
    ASSERT_NE(other, nullptr);
    m_view->ClearSelection();
    CKelvoKey* empty = AddKeyAt(600, 400);
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->m_wFunctionTypeId, 0);
    // AddKeyAt left the new key selected. The source must be the only selected key, or the copy
    // command would refuse as it did above.
    m_view->ClearSelection();
    m_view->SelectKey(source);
    Command(32792);
    Command(32793);
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kPasteFunction);
    // Remembered as a value, because a wrong paste would change the key that is compared
    // afterwards.
    const uint16_t otherType = other->m_wFunctionTypeId;
    m_view->PasteFunctionOnto(other);
    EXPECT_EQ(other->m_wFunctionTypeId, otherType);
    m_view->PasteFunctionOnto(empty);
    EXPECT_EQ(empty->m_wFunctionTypeId, source->m_wFunctionTypeId);
    ASSERT_NE(empty->GetFunction(), nullptr);
    // The target must get a function object of its own. If both keys shared one, a change to
    // either would show in the other.
    EXPECT_NE(empty->GetFunction(), source->GetFunction());
    EXPECT_EQ(empty->GetFunctionName(), source->GetFunctionName());
    // The refused key does not count as a target; only the empty one that took the function does.
    EXPECT_EQ(m_view->PasteTargets().size(), 1U);

    // A source without a function object gives nothing.
    CKelvoKey* bare = AddKeyAt(600, 300);
    CKelvoKey* target = AddKeyAt(600, 200);
    // Set directly, since this check is about PasteFunctionOnto and not about how a source is
    // chosen. The target must stay wholly empty, its type included, and not end up with a type but
    // no function.
    m_view->m_pFunctionSource = bare;
    m_view->PasteFunctionOnto(target);
    EXPECT_EQ(target->GetFunction(), nullptr);
    EXPECT_EQ(target->m_wFunctionTypeId, 0);

    // A click on an empty place ends the mode.
    m_view->m_nMode = CKelvowinView::kPasteFunction;
    Click({795, 595});
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kIdle);
    EXPECT_TRUE(m_view->PasteTargets().empty());
}

TEST_F(DesignViewTest, MacroRecordingAddsOneStepPerClickOnAnotherKey) {
    CMacroRecording& macro = m_app->Data().m_macro;
    CKelvoKey* macroKey = &Key(0);
    CKelvoKey* other = &Key(1);
    // The recording belongs to the application's data and not to the view, so the test starts from
    // an empty list of its own.
    macro.m_macroSteps.DeleteAll();
    // A key becomes the macro key in two stages: it is first named as pending, then activated. The
    // command that follows relies on that key being set.
    macro.SetPendingMacroKey(macroKey);
    macro.ActivatePendingMacroKey();
    Command(32808);
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kMacro);
    // The macro key has a hit code of its own, and a click on it adds no step, so a macro cannot
    // be made to press its own key.
    Move(*m_view, Centre(*macroKey));
    EXPECT_EQ(m_view->m_nHitCode, CKelvowinView::kMacroKeyCode);
    Click(Centre(*macroKey));
    EXPECT_EQ(macro.m_macroSteps.GetSize(), 0U);
    // Three clicks on the same key must give three steps; repeats are not merged.
    for (int i = 0; i < 3; ++i) {
        Click(Centre(*other));
    }
    EXPECT_EQ(macro.m_macroSteps.GetSize(), 3U);
    EXPECT_TRUE(m_view->Selection().empty());

    // Deleting the macro key leaves nothing to record for: the next press
    // ends the mode.
    m_view->SelectKey(macroKey);
    m_doc->RemoveKey(macroKey);
    // Removing the key must also clear this pointer, or the recording would go on pointing at a
    // destroyed key.
    EXPECT_EQ(macro.m_pMacroKey, nullptr);
    Move(*m_view, {795, 595});
    // Press and release are separate here so that the mode between them can be seen. The press
    // leaves the macro mode and is then handled as usual, starting a rubber band on the vacant
    // place. The steps already recorded stay.
    Press(*m_view, {795, 595});
    EXPECT_EQ(m_view->m_nMode, CKelvowinView::kRubberBand);
    Release(*m_view, {795, 595});
    EXPECT_EQ(macro.m_macroSteps.GetSize(), 3U);
}

TEST_F(DesignViewTest, ToolBoxDropMakesAKeyWhereItFitsAndNotOverItself) {
    CToolBox* toolBox = m_app->Frame().ToolBox();
    ASSERT_NE(toolBox, nullptr);
    toolBox->show();
    // The entry is looked up by its text, so the test does not depend on the order of the list;
    // findText gives -1 if it is absent.
    const int channelCell = toolBox->TypeCombo()->findText(QStringLiteral("Channel Cell"));
    ASSERT_GE(channelCell, 0);
    toolBox->TypeCombo()->setCurrentIndex(channelCell);
    const size_t count = m_doc->Keys().size();
    bool startFunction = false;
    // Stands in for the sheet of the new key, accepts it and notes whether it was asked to open on
    // the function.
    m_dialogs->keySheet = [&startFunction](CKelvoKey&, bool start) {
        startFunction = start;
        return IDOK;
    };

    // Move and release go to the Tool Box even when the pointer is elsewhere, because the widget
    // that got the press keeps the mouse until the release. The local position is worked out from
    // the global one, so the two agree.
    const auto drop = [&](QPoint global) {
        QTest::mousePress(toolBox, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, toolBox->mapFromGlobal(global), global, Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolBox, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, toolBox->mapFromGlobal(global), global,
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(toolBox, &release);
    };
    // Over the Tool Box itself: nothing.
    drop(toolBox->mapToGlobal(QPoint(100, 40)));
    EXPECT_EQ(m_doc->Keys().size(), count);
    // Beyond the view's bottom-right corner: the key still fits.
    drop(m_view->mapToGlobal(QPoint(m_view->width() + 50, m_view->height() + 50)));
    // Must hold before back() is used below: the new key is the last one in the list.
    ASSERT_EQ(m_doc->Keys().size(), count + 1);
    EXPECT_TRUE(startFunction);
    CKelvoKey* key = m_doc->Keys().back().get();
    EXPECT_EQ(key->m_wFunctionTypeId, 14);
    EXPECT_EQ(key->GetFunctionName(), "Channel Cell");
    // The drop was 50 pixels beyond the corner in both directions, so the key must have been
    // pushed back inside the view.
    EXPECT_LE(GetKeyRect(*key).right, m_view->width());
    EXPECT_LE(GetKeyRect(*key).bottom, m_view->height());
    ASSERT_EQ(m_view->Selection().size(), 1U);
    EXPECT_EQ(m_view->Selection().front(), key);
}

// The three ends of a new key's sheet: OK and "Start List" keep what the
// sheet gave the key (the latter then records the macro for it), Cancel
// leaves an empty key that its control shows as such.
TEST_F(DesignViewTest, NewToolBoxKeyKeepsItsSheetOnOkAndStartListAndEmptiesOnCancel) {
    // The result is what the faked sheet returns; the two flags say what must be left afterwards:
    // the key's contents, and a running recording.
    struct Case {
        const char* end;
        int result;
        bool kept;
        bool recording;
    } const cases[] = {
        {"OK", IDOK, true, false},
        {"Cancel", IDCANCEL, false, false},
        {"Start List", 32808, true, true},
    };
    CToolBox* toolBox = m_app->Frame().ToolBox();
    toolBox->m_strTypeName = "Macro Design Mode";
    CMacroRecording& macro = m_app->Data().m_macro;
    const QPoint vacant{795, 595};
    int x = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        bool startFunction = false;
        // The sheet changes the key before it returns, so that Cancel has something to take back.
        m_dialogs->keySheet = [&](CKelvoKey& sheetKey, bool start) {
            startFunction = start;
            sheetKey.m_offLook.m_strText = "RECORD";
            sheetKey.m_offLook.m_crBackColour = 0x0000FF;
            if (c.result == 32808) {
                // What "Start List" on the macro page does before the sheet ends.
                macro.m_macroSteps.DeleteAll();
                macro.ActivatePendingMacroKey();
            }
            return c.result;
        };
        // The key is returned in all three cases. Cancel empties it but does not remove it from
        // the screen.
        CKelvoKey* key = toolBox->CreateKeyAt(x, 400, 33);
        x += 100;
        ASSERT_NE(key, nullptr);
        QCoreApplication::processEvents();  // the posted start of the recording
        EXPECT_TRUE(startFunction);
        CDispValue text;
        // Read from the hosted control and not from the key, to show that the display followed the
        // model after the sheet closed.
        ASSERT_EQ(KeyControl(*key)->Hosted().Get(CLumox12::kButtonTextOff, text), S_OK);
        if (c.kept) {
            EXPECT_EQ(key->m_wFunctionTypeId, 33);
            EXPECT_NE(key->GetFunction(), nullptr);
            EXPECT_EQ(key->GetFunctionName(), "Macro Design Mode");
            EXPECT_EQ(key->m_offLook.m_strText, "RECORD");
            EXPECT_EQ(key->m_offLook.m_crBackColour, 0x0000FFU);
            EXPECT_EQ(std::get<std::string>(text), "RECORD");
        } else {
            EXPECT_EQ(key->m_wFunctionTypeId, 0);
            EXPECT_EQ(key->GetFunction(), nullptr);
            EXPECT_EQ(key->GetFunctionName(), "");
            EXPECT_TRUE(key->m_offLook == CKeyOnOffData());
            EXPECT_EQ(std::get<std::string>(text), "");
        }
        // The frame and the view each know of the recording, and the two must agree.
        EXPECT_EQ(m_app->Frame().IsMacroRecording(), c.recording);
        EXPECT_EQ(m_view->m_nMode == CKelvowinView::kMacro, c.recording);
        if (!c.recording) {
            continue;
        }
        // The steps clicked now are recorded for the new key, and its sheet,
        // reopened by a double-click on a vacant place, ends the recording.
        EXPECT_EQ(macro.m_pMacroKey, key);
        CKelvoKey* other = nullptr;
        // The clicks need a key whose centre really hits that key, so one covered by another is
        // passed over. The new key is left out because clicks on the macro key record nothing.
        for (const auto& candidate : m_doc->Keys()) {
            if (candidate.get() != key &&
                m_view->KeyAt(Centre(*candidate).x(), Centre(*candidate).y()) == candidate.get()) {
                other = candidate.get();
                break;
            }
        }
        ASSERT_NE(other, nullptr);
        Click(Centre(*other));
        Click(Centre(*other));
        EXPECT_EQ(macro.m_macroSteps.GetSize(), 2U);
        std::string reopenedWith;
        // The hook must be replaced before the double-click: the old one would clear the steps
        // again. The text it notes tells which key was opened, since "RECORD" was given to the new
        // one.
        m_dialogs->keySheet = [&reopenedWith](CKelvoKey& sheetKey, bool) {
            reopenedWith = sheetKey.m_offLook.m_strText;
            return IDOK;
        };
        DoubleClick(*m_view, vacant);
        EXPECT_EQ(reopenedWith, "RECORD");
        EXPECT_FALSE(m_app->Frame().IsMacroRecording());
        EXPECT_EQ(macro.m_macroSteps.GetSize(), 2U);
    }
}

}  // namespace
