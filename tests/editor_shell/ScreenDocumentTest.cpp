// Screens as documents: names, the file written, the save prompt, and keys
// that cannot be shown.
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QWidget>

#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinFrame.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/KeyOperations.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CControlRegistry.h"
#include "platform/FileSystem.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/HexText.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so each one calls StartEditor itself
// before it touches m_app.
class ScreenDocumentTest : public CEditorFixture {};

TEST_F(ScreenDocumentTest, OpenedScreenShowsEveryKeyThroughItsControl) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("DISPATCH");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_strTitleText, "SAMPLE - dispatch");
    // Opening alone must leave the screen unmodified, or closing it untouched would raise the save
    // prompt.
    EXPECT_FALSE(doc->IsModified());
    // Without this check the loop over the keys would pass on a screen that loaded none.
    ASSERT_FALSE(doc->Keys().empty());
    // The screen's window is in the client area, shown maximised under its
    // title, whatever order its parts were made in.
    CKelvowinFrame* frame = m_app->Frame().FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mdiArea(), m_app->Frame().MdiArea());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("SAMPLE - dispatch"));
    for (const auto& key : doc->Keys()) {
        CLumox12* control = KeyControl(*key);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->Window()->isVisible());
        EXPECT_EQ(control->Window()->parentWidget(), doc->GetFirstView());
        // The control's window is a child of the view, so its geometry is in the view's
        // coordinates and can be compared with the key's rectangle directly.
        EXPECT_EQ(control->Window()->geometry(), ToQRect(GetKeyRect(*key)));
        // Qt then delivers mouse events as if the control were not there, so they reach the view
        // beneath it.
        EXPECT_TRUE(control->Window()->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(key->m_strKeyTextE, CLumox12::kProgId);
        EXPECT_EQ(key->m_strKeyLabel, "SAMPLE - dispatch");
    }
    EXPECT_NE(m_app->Frame().ScreenCombo()->findText(QStringLiteral("SAMPLE - dispatch")), -1);
}

// Only the newest screen is maximised; the ones opened before it are
// restored behind it, and one chosen again comes back maximised.
TEST_F(ScreenDocumentTest, OnlyTheNewestScreenIsMaximised) {
    ASSERT_TRUE(StartEditor());
    // Taken before the two samples are opened, while the start-up screen is still the active one.
    CKelvowinDoc* blank = m_app->Frame().ActiveDocument();
    CKelvowinDoc* dispatch = OpenSampleScreen("DISPATCH");
    CKelvowinDoc* phones = OpenSampleScreen("PHONES");
    ASSERT_NE(blank, nullptr);
    ASSERT_NE(dispatch, nullptr);
    ASSERT_NE(phones, nullptr);
    CMainFrame& main = m_app->Frame();
    EXPECT_FALSE(main.FrameOf(blank)->isMaximized());
    EXPECT_FALSE(main.FrameOf(dispatch)->isMaximized());
    EXPECT_TRUE(main.FrameOf(phones)->isMaximized());
    for (CKelvowinDoc* doc : {blank, dispatch, phones}) {
        EXPECT_TRUE(main.FrameOf(doc)->isVisible()) << doc->m_strTitleText;
    }
    // StackingOrder lists the windows from bottom to top, so the last entry is the one in front.
    EXPECT_EQ(main.MdiArea()->subWindowList(QMdiArea::StackingOrder).back(), main.FrameOf(phones));

    main.MdiArea()->setActiveSubWindow(main.FrameOf(dispatch));
    EXPECT_TRUE(main.FrameOf(dispatch)->isMaximized());
    EXPECT_FALSE(main.FrameOf(phones)->isMaximized());
}

TEST_F(ScreenDocumentTest, NewEmptyScreenSavesAsTheBareScreenFile) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = m_app->Frame().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The title is the group, " - " and the name; with no group yet it begins with the space.
    EXPECT_EQ(doc->m_strTitleText, " - screen1");
    const fs::path path = Root() / "GROUPS" / std::string(kSampleGroup) / "new.scn";
    // The path is queued before the command because the file dialog is answered during OnCommand.
    m_dialogs->saveFiles.push_back(path);
    m_app->Frame().OnCommand(57603);  // Ctrl+S on a screen without a file goes to Save As
    // The chosen "new.scn" is expected on disk as "NEW.SCN", which matters where file names are
    // case sensitive, while the title below shows the name in lower case.
    const fs::path saved = Root() / "GROUPS" / std::string(kSampleGroup) / "NEW.SCN";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(saved, bytes));
    // All 21 bytes are compared, so a field added, dropped or reordered in the empty screen's
    // format fails here.
    EXPECT_EQ(HexBytes(bytes), "01 00 00 00 02 00 00 00 00 FF FF 80 00 00 00 00 00 01 00 00 00");
    EXPECT_EQ(doc->m_strTitleText, "SAMPLE - new");
    EXPECT_EQ(m_app->Data().m_strWorkGroup, "SAMPLE");
}

TEST_F(ScreenDocumentTest, NamesComeFromTheGroupFolderAndFile) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc doc(*m_app);
    // The group is the folder directly below GROUPS, matched in either case and put in upper case;
    // the name is the file name in lower case without its extension. A file one folder deeper, or
    // outside GROUPS, has no group. ".hidden" keeps its whole name, since a leading dot starts no
    // extension.
    const struct {
        fs::path path;
        const char* group;
        const char* name;
        const char* title;
    } cases[] = {
        {Root() / "GROUPS" / "night" / "Main.scn", "NIGHT", "main", "NIGHT - main"},
        {Root() / "groups" / "Night" / "MAIN.SCN", "NIGHT", "main", "NIGHT - main"},
        {Root() / "elsewhere" / "Main.scn", "", "main", " - main"},
        {Root() / "GROUPS" / "night" / "deeper" / "x.scn", "", "x", " - x"},
        {Root() / "GROUPS" / "day" / ".hidden", "DAY", ".hidden", "DAY - .hidden"},
    };
    for (const auto& c : cases) {
        // One document serves all the cases, so each call must replace the old group: the third
        // path has to clear the "NIGHT" left by the second. None of these files is created, so the
        // names come from the path alone.
        doc.UpdateNames(&c.path);
        EXPECT_EQ(doc.m_strGroup, c.group) << c.path;
        EXPECT_EQ(doc.m_strName, c.name) << c.path;
        EXPECT_EQ(doc.m_strTitleText, c.title) << c.path;
    }
}

TEST_F(ScreenDocumentTest, SavePromptNamesTheScreenAndItsGroup) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("PHONES");
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    m_boxes->SetNextAnswer(IDCANCEL);
    // Cancel returns false, which tells the caller not to go on closing, and the screen stays
    // modified, so the next call asks again.
    EXPECT_FALSE(doc->SaveModified());
    m_boxes->SetNextAnswer(IDNO);
    EXPECT_TRUE(doc->SaveModified());
    // No discards the changes by clearing the modified flag without saving.
    EXPECT_FALSE(doc->IsModified());
    const auto asked = m_boxes->Asked();
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].caption, "Varenta NT - Screen Save Changes");
    EXPECT_EQ(asked[0].text, "Screen:  phones  (in group SAMPLE)\nSave changes?");
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNoCancel);

    // The start-up screen is screen1, so this one is screen2: opening PHONES in between uses up no
    // number.
    CKelvowinDoc* fresh = m_app->OnFileNew();
    fresh->SetModifiedFlag();
    m_boxes->SetNextAnswer(IDNO);
    EXPECT_TRUE(fresh->SaveModified());
    EXPECT_EQ(m_boxes->Asked().back().text, "Screen:  screen2  (not in any group yet)\nSave changes?");
}

// A key whose control cannot be made is dropped alone; when the key button
// control itself cannot be made, the screen does not open and loses nothing.
TEST_F(ScreenDocumentTest, KeysWithoutControlsAreDroppedOnlyOneByOne) {
    // The sample file is altered before the screen is opened; the count returned includes the key
    // whose control is missing.
    const size_t count = GiveKeyAMissingControl(SampleScreenPath("DISPATCH"));
    ASSERT_GE(count, 3U);
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("DISPATCH");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Keys().size(), count - 1);
    // The keys in memory no longer match the file, so the screen counts as changed and the loss is
    // not silent at closing.
    EXPECT_TRUE(doc->IsModified());
    for (const auto& key : doc->Keys()) {
        EXPECT_NE(KeyControl(*key), nullptr);
    }
    EXPECT_TRUE(m_boxes->Asked().empty());

    // Without the control's registration no screen opens.
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(SampleScreenPath("PHONES"), before));
    // The editor is already running and has made these controls once, so the registration must be
    // looked up again for the next screen.
    fs::remove(CControlRegistry::DefaultPath());
    const size_t screens = m_app->Frame().Documents().size();
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_EQ(m_app->OpenDocumentFile(SampleScreenPath("PHONES")), nullptr);
    // Objects released with deleteLater go only when their deferred delete events are handled, and
    // no event loop runs here; they are flushed before the screens are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_app->Frame().Documents().size(), screens);
    // Dropping the single key raised no box, so the one recorded here belongs to the failed
    // opening.
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_NE(m_boxes->Asked()[0].text.find("LUMOX12.Lumox12Ctrl.1"), std::string::npos);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(SampleScreenPath("PHONES"), after));
    EXPECT_EQ(after, before);
}

}  // namespace
