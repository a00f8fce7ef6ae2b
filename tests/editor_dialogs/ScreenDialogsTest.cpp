/*
 * Drives the screen dialogs the way a user does: controls are found by their numeric ids, text is
 * typed and buttons are clicked, then captions, results and the folders on disk are checked.
 * Screens are laid out with AddScreen before a dialog is built. Several dialogs ask inside their
 * own window, so a first click puts the question and a second click on the same button carries it
 * out. Questions in message boxes go through m_boxes, whose answer is queued before the click that
 * raises the box. A modal dialog opened by a click is driven from a zero-delay timer queued before
 * that click.
 */
#include <cerrno>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "editor/shell/dialogs/CNewGroupDialog.h"
#include "editor/shell/dialogs/CScreenCopyDialog.h"
#include "editor/shell/dialogs/CScreenDeleteDialog.h"
#include "editor/shell/dialogs/CScreenOpenDialog.h"
#include "editor/shell/dialogs/CScreenSaveAsDialog.h"
#include "editor/shell/dialogs/CSetUserGroupDialog.h"
#include "platform/CMessageBoxHost.h"
#include "platform/FileSystem.h"
#include "tests/editor_dialogs/DialogTestUtil.h"

namespace fs = std::filesystem;

namespace {

class ScreenDialogs : public CDialogRootTest {};

// Keeps what stands before the first tab, so a row such as "one\t03-14-01\t09:05" compares as
// "one". A text without a tab comes back whole.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

QStringList Texts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

}  // namespace

TEST_F(ScreenDialogs, OpenAsksBeforeANewScreenAndNoTakesTheQuestionBack) {
    AddScreen("sample", "DISPATCH.SCN");
    AddScreen("sample", "phones.scn");
    AddScreen("OTHER", "x.scn");
    // The folder was made as "sample" while the dialog is asked for "SAMPLE"; the match ignores
    // case, or the screens of the group would not be listed below.
    CScreenOpenDialog dialog("SAMPLE", "", nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varenta NT  -  Screen Open"));
    // Group names are shown in capitals, but screen names keep the case of their files and lose
    // just the extension.
    EXPECT_EQ(Texts(Control<QListWidget>(&dialog, "589")), (QStringList{"OTHER", "SAMPLE"}));
    EXPECT_EQ(Texts(Control<QListWidget>(&dialog, "590")), (QStringList{"DISPATCH", "phones"}));
    EXPECT_EQ(Control<QLabel>(&dialog, "595")->text(), QStringLiteral("2 Screens."));
    EXPECT_EQ(Control<QLabel>(&dialog, "593")->text(), QStringLiteral("SAMPLE"));
    auto* name = Control<QLineEdit>(&dialog, "592");
    auto* open = Control<QPushButton>(&dialog, "591");
    auto* cancel = Control<QPushButton>(&dialog, "2");
    EXPECT_EQ(name->maxLength(), 12);

    QTest::keyClicks(name, "night");
    // No "night" screen exists, so this click does not close the dialog; it turns Open and Cancel
    // into Yes and No.
    open->click();
    EXPECT_EQ(Control<QLabel>(&dialog, "594")->text(),
              QStringLiteral("Cannot find screen.\nCreate a new screen?"));
    EXPECT_EQ(open->text(), QStringLiteral("Yes"));
    EXPECT_EQ(cancel->text(), QStringLiteral("No"));
    cancel->click();
    // Zero is also the value of QDialog::Rejected, so the captions and the selected text below are
    // what show that "No" led back to the entry state.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(open->text(), QStringLiteral("Open"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(Control<QLabel>(&dialog, "594")->text().isEmpty());
    EXPECT_EQ(name->selectedText(), QStringLiteral("night"));

    // The "No" dropped the question, so the first click has to ask it again and the second one is
    // the "Yes".
    open->click();
    open->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An accepted dialog with an empty path means a new screen; the caller learns the place from
    // the group name and from m_groupPath, which keeps the folder's spelling on disk, "sample".
    EXPECT_TRUE(dialog.m_screenPath.empty());
    EXPECT_EQ(dialog.m_strGroupName, "SAMPLE");
    EXPECT_EQ(dialog.m_groupPath, Groups() / "sample");
}

TEST_F(ScreenDialogs, OpenFindsAScreenWhateverItsCase) {
    const fs::path dispatch = AddScreen("SAMPLE", "DISPATCH.SCN");
    CScreenOpenDialog dialog("SAMPLE", "", nullptr);
    QTest::keyClicks(Control<QLineEdit>(&dialog, "592"), "dispatch");
    Control<QPushButton>(&dialog, "591")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The path is the one AddScreen gave for DISPATCH.SCN, not one built from the typed
    // "dispatch". That matters on a file system that tells case apart.
    EXPECT_EQ(dialog.m_screenPath, dispatch);
}

TEST_F(ScreenDialogs, SaveAsLowerCasesChecksAndAsksOnceBeforeReplacing) {
    AddScreen("SAMPLE", "main.scn");
    CScreenSaveAsDialog dialog("SAMPLE", "", nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varenta NT  -  Screen Save As"));
    auto* name = Control<QLineEdit>(&dialog, "575");
    auto* save = Control<QPushButton>(&dialog, "581");
    auto* message = Control<QLabel>(&dialog, "580");

    QTest::keyClicks(name, "MY.SCN");
    save->click();
    // The period is what is refused here: an extension may not be typed. The text is already in
    // lower case by now, and the offending character is selected so that the next key replaces it.
    EXPECT_EQ(message->text(), QStringLiteral("Found an invalid character."));
    EXPECT_EQ(name->text(), QStringLiteral("my.scn"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("."));

    // Without this the keys would replace just the selected period, giving "mymainscn" instead of
    // a name that exists.
    name->clear();
    QTest::keyClicks(name, "MAIN");
    save->click();
    EXPECT_EQ(message->text(), QStringLiteral("Replace existing screen?"));
    // The first click has merely asked; the second one on the same button is the consent. The
    // resulting path is made of the lower case name and ".scn".
    EXPECT_EQ(dialog.result(), 0);
    save->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_screenPath, Groups() / "SAMPLE" / "main.scn");
}

TEST_F(ScreenDialogs, CopyMarksScreensItWouldReplaceAndAsksFirst) {
    const fs::path a = AddScreen("ALPHA", "one.scn", "alpha one");
    AddScreen("ALPHA", "two.scn", "alpha two");
    const fs::path betaOne = AddScreen("BETA", "one.scn", "beta one");
    AddScreen("GAMMA", "g.scn");
    std::vector<fs::path> closed;
    // The hook notes each path handed to it, so the end of the test can check that the replaced
    // destination was passed exactly once and no source was.
    CScreenHooks hooks{[&closed](const fs::path& p) {
                           closed.push_back(p);
                           return false;
                       },
                       {}};
    CScreenCopyDialog dialog("ALPHA", "", hooks, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varenta NT  -  Screen Copy"));
    // The source group ALPHA is not offered as a destination. BETA comes first and is the one
    // whose screens the right-hand list shows.
    EXPECT_EQ(Texts(Control<QComboBox>(&dialog, "600")), (QStringList{"BETA", "GAMMA"}));
    auto* source = Control<QListWidget>(&dialog, "590");
    auto* dest = Control<QListWidget>(&dialog, "596");
    auto* copy = Control<QPushButton>(&dialog, "591");
    EXPECT_EQ(Control<QLabel>(&dialog, "595")->text(), QStringLiteral("2 Screens. None selected."));
    EXPECT_FALSE(copy->isEnabled());

    source->item(0)->setSelected(true);  // "one", also in BETA
    EXPECT_EQ(Control<QLabel>(&dialog, "595")->text(), QStringLiteral("1 of 2 screens selected."));
    // Selecting "one" on the source side marks the screen of the same name in the destination. The
    // mark follows the source selection, so the dialog restores it when it is taken off by hand.
    EXPECT_TRUE(dest->item(0)->isSelected());
    EXPECT_EQ(Control<QLabel>(&dialog, "598")->text(), QStringLiteral("1 Screen."));
    dest->item(0)->setSelected(false);  // the user cannot unmark it
    EXPECT_TRUE(dest->item(0)->isSelected());

    copy->click();
    EXPECT_EQ(Control<QLabel>(&dialog, "594")->text(), QStringLiteral("Replace screens in destination?"));
    // The file is read between the two clicks to prove that the question comes before any writing;
    // the same buffer is filled again after the second click.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(betaOne, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "beta one");
    copy->click();
    ASSERT_TRUE(ReadWholeFile(betaOne, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "alpha one");
    EXPECT_EQ(closed, (std::vector<fs::path>{betaOne}));
    // The caption is back to its first text, so the next copy will ask again, and the dialog has
    // not been accepted by copying.
    EXPECT_EQ(copy->text(), QStringLiteral("Copy >>"));
    EXPECT_TRUE(dialog.isVisible() || dialog.result() == 0);
    static_cast<void>(a);
}

TEST_F(ScreenDialogs, CopyIntoAGroupWithoutThoseScreensCopiesAtOnce) {
    AddScreen("ALPHA", "two.scn", "alpha two");
    AddScreen("BETA", "one.scn");
    // The second argument names the screen to start with, so "two" is already selected and the
    // button can be clicked straight away.
    CScreenCopyDialog dialog("ALPHA", "two", {}, nullptr);
    EXPECT_EQ(Control<QLabel>(&dialog, "595")->text(), QStringLiteral("1 of 1 screen selected."));
    Control<QPushButton>(&dialog, "591")->click();
    EXPECT_TRUE(fs::exists(Groups() / "BETA" / "two.scn"));
    // The destination list is read again after the copy. As "two" is still selected on the source
    // side and now exists in BETA, it counts at once as one to be overwritten, hence "1 of 2".
    EXPECT_EQ(Texts(Control<QListWidget>(&dialog, "596")), (QStringList{"one", "two"}));
    EXPECT_EQ(Control<QLabel>(&dialog, "598")->text(), QStringLiteral("1 of 2 to be overwritten."));
    // This holds for message boxes alone; the replace question of this dialog would appear in
    // label 594.
    EXPECT_TRUE(m_boxes->Asked().empty());
}

TEST_F(ScreenDialogs, CopyKeepsANewlyMarkedScreenInSightElevenBelowTheTop) {
    AddScreen("ALPHA", "s05.scn");
    AddScreen("ALPHA", "s40.scn");
    for (int i = 0; i < 60; ++i) {
        // The number is padded to two digits, s00 to s59, so that sorting by name puts each screen
        // on the row of its own number: s05 on row 5, s40 on row 40.
        AddScreen("BETA", QStringLiteral("s%1.scn").arg(i, 2, 10, QLatin1Char('0')).toStdString());
    }
    CScreenCopyDialog dialog("ALPHA", "", {}, nullptr);
    // The list needs a real size and layout before rows can be in or out of sight, so the dialog
    // is shown.
    dialog.show();
    auto* source = Control<QListWidget>(&dialog, "590");
    auto* dest = Control<QListWidget>(&dialog, "596");
    // The row under a point just inside the upper left corner of the viewport is the topmost
    // visible one.
    const auto top = [dest] { return dest->indexAt(QPoint(1, 1)).row(); };
    ASSERT_EQ(top(), 0);
    source->item(1)->setSelected(true);  // s40, far below the top
    EXPECT_TRUE(dest->item(40)->isSelected());
    // The newly marked row ends up eleven below the top: 40 - 11 = 29. Enough rows follow it for
    // the list to scroll that far.
    EXPECT_EQ(top(), 29);
    dest->scrollToTop();
    source->item(0)->setSelected(true);  // s05 is in sight; s40 was marked before
    EXPECT_TRUE(dest->item(5)->isSelected());
    // Only the newly marked row counts. Row 5 is visible from the top, so the list stays put even
    // though row 40 is still marked and out of sight.
    EXPECT_EQ(top(), 0);
}

TEST_F(ScreenDialogs, DeletingTheLastScreenRemovesTheGroupAfterConfirming) {
    AddScreen("ALPHA", "a.scn");
    AddScreen("BETA", "only.scn");
    CScreenDeleteDialog dialog("BETA", "", {}, nullptr);
    EXPECT_EQ(Control<QLabel>(&dialog, "588")->text(), QStringLiteral("1 Screen.  None selected."));
    auto* del = Control<QPushButton>(&dialog, "587");
    EXPECT_FALSE(del->isEnabled());
    Control<QListWidget>(&dialog, "583")->item(0)->setSelected(true);
    EXPECT_EQ(Control<QLabel>(&dialog, "588")->text(), QStringLiteral("1 of 1 screen selected."));
    // The first click asks in label 586; the Cancel button that follows takes the question back,
    // leaving the file in place and the dialog open.
    del->click();
    EXPECT_EQ(Control<QLabel>(&dialog, "586")->text(), QStringLiteral("Please confirm."));
    Control<QPushButton>(&dialog, "2")->click();
    EXPECT_TRUE(Control<QLabel>(&dialog, "586")->text().isEmpty());
    EXPECT_TRUE(fs::exists(Groups() / "BETA" / "only.scn"));
    // This answer is for the message box that comes after the last screen is gone, not for the
    // confirmation in the dialog.
    m_boxes->SetNextAnswer(IDOK);
    // Two clicks again, since the earlier confirmation was cancelled: the first asks, the second
    // deletes. The screen is still selected, so nothing has to be marked anew.
    del->click();
    del->click();
    EXPECT_FALSE(fs::exists(Groups() / "BETA"));
    const std::vector<CMessageRequest> asked = m_boxes->Asked();
    // Fatal on purpose: the lines below index the first request and would read past the end of an
    // empty vector.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].text, "Deleted all screens in group BETA.\nThis group will be deleted also.");
    EXPECT_EQ(asked[0].caption, "Varenta NT - Screen Delete");
    // With its folder removed BETA leaves the list, and the dialog moves on to the remaining group
    // and reports that one.
    EXPECT_EQ(Texts(Control<QListWidget>(&dialog, "582")), (QStringList{"ALPHA"}));
    EXPECT_EQ(dialog.m_strGroupName, "ALPHA");
}

TEST_F(ScreenDialogs, SetUserGroupKeepsANamePerGroupUntilOk) {
    fs::create_directories(Groups() / "DAY");
    // NIGHT exists as a folder but has no entry in the registry, which lets the test see when an
    // entry is made for it.
    fs::create_directories(Groups() / "NIGHT");
    CGroupInfo registry;
    registry.m_strCurrentGroup = "DAY";
    auto day = std::make_unique<CGroupData>();
    day->m_strUserName = "Ann";
    registry.SetGroup("DAY", std::move(day));
    int saves = 0;
    {
        // The callback counts the saves and reports success each time, as the count is above zero
        // once raised. The inner block ends this first dialog before the registry is checked.
        CSetUserGroupDialog dialog(
            registry, [&saves] { return ++saves > 0; }, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varenta NT  -  Set User Group"));
        auto* user = Control<QLineEdit>(&dialog, "577");
        auto* combo = Control<QComboBox>(&dialog, "589");
        EXPECT_EQ(user->text(), QStringLiteral("Ann"));
        // The blanks around the name are trimmed when the group is switched: coming back to DAY
        // shows "Bea".
        user->setText(QStringLiteral("  Bea  "));
        combo->setCurrentText(QStringLiteral("NIGHT"));
        EXPECT_TRUE(user->text().isEmpty());
        user->setText(QStringLiteral("Cy"));
        combo->setCurrentText(QStringLiteral("DAY"));
        EXPECT_EQ(user->text(), QStringLiteral("Bea"));
        // Cancel drops the names held for both groups: DAY keeps "Ann", NIGHT gets no entry, and
        // the save callback is not called.
        Control<QPushButton>(&dialog, "2")->click();
    }
    EXPECT_EQ(registry.FindGroup("DAY")->m_strUserName, "Ann");
    EXPECT_EQ(registry.FindGroup("NIGHT"), nullptr);
    EXPECT_EQ(saves, 0);

    CSetUserGroupDialog dialog(
        registry, [&saves] { return ++saves > 0; }, nullptr);
    Control<QLineEdit>(&dialog, "577")->setText(QStringLiteral("Bea"));
    Control<QComboBox>(&dialog, "589")->setCurrentText(QStringLiteral("NIGHT"));
    Control<QLineEdit>(&dialog, "577")->setText(QStringLiteral("Cy"));
    // OK stores every name entered, also the one for DAY, which is no longer showing. The group
    // showing, NIGHT, becomes the current one, and the whole is saved once, not once per group.
    Control<QPushButton>(&dialog, "1")->click();
    EXPECT_EQ(registry.m_strCurrentGroup, "NIGHT");
    EXPECT_EQ(registry.FindGroup("DAY")->m_strUserName, "Bea");
    EXPECT_EQ(registry.FindGroup("NIGHT")->m_strUserName, "Cy");
    EXPECT_EQ(saves, 1);
}

TEST_F(ScreenDialogs, NewGroupMakesTheFolderAndNamesWhyItCannot) {
    CNewGroupDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varenta NT  -  Enter New Group Name:"));
    auto* name = Control<QLineEdit>(&dialog, "577");
    QTest::keyClicks(name, "night");
    // Checked before the button is pressed: the letters turn into capitals as they are typed.
    EXPECT_EQ(name->text(), QStringLiteral("NIGHT"));
    Control<QPushButton>(&dialog, "578")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::is_directory(Groups() / "NIGHT"));

    CNewGroupDialog again(nullptr);
    QTest::keyClicks(Control<QLineEdit>(&again, "577"), "NIGHT");
    Control<QPushButton>(&again, "578")->click();
    // The folder from the first dialog is in the way now. The refusal stays in the dialog, and the
    // next key clears it.
    EXPECT_EQ(Control<QLabel>(&again, "579")->text(), QStringLiteral("Group already exists."));
    QTest::keyClicks(Control<QLineEdit>(&again, "577"), "X");
    EXPECT_TRUE(Control<QLabel>(&again, "579")->text().isEmpty());

    // A missing parent folder has a text of its own; another error shows its number, taken from
    // EACCES here so the test does not depend on its value.
    EXPECT_EQ(CNewGroupDialog::CreateErrorText(ENOENT),
              QStringLiteral("Cannot create.  Incorrect disk layout."));
    EXPECT_EQ(CNewGroupDialog::CreateErrorText(EACCES),
              QStringLiteral("Create Group error code %1.\nPlease contact Pravion.").arg(EACCES));
}

TEST_F(ScreenDialogs, SaveAsMakesANewGroupAndShowsIt) {
    AddScreen("SAMPLE", "main.scn");
    CScreenSaveAsDialog dialog("SAMPLE", "main", nullptr);
    bool driven = false;
    // Queued before the click, because the click runs the modal dialog's own event loop and
    // returns after that dialog has closed. The timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto* newGroup = dynamic_cast<CNewGroupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(newGroup, nullptr);
        EXPECT_TRUE(Control<QLabel>(newGroup, "579")->text().isEmpty());
        QTest::keyClicks(Control<QLineEdit>(newGroup, "577"), "night");
        Control<QPushButton>(newGroup, "578")->click();
        // Set last, since a failed ASSERT leaves just this lambda; the check after the click
        // notices when the dialog was not driven to its end.
        driven = true;
    });
    Control<QPushButton>(&dialog, "570")->click();
    EXPECT_TRUE(driven);
    EXPECT_TRUE(fs::is_directory(Groups() / "NIGHT"));
    EXPECT_EQ(Control<QListWidget>(&dialog, "569")->currentItem()->text(), QStringLiteral("NIGHT"));
    EXPECT_EQ(Control<QLabel>(&dialog, "572")->text(), QStringLiteral("NIGHT"));
    EXPECT_EQ(Control<QLabel>(&dialog, "576")->text(), QStringLiteral("No screens."));
    EXPECT_TRUE(Control<QPushButton>(&dialog, "581")->isEnabled());
    // The name "main" given to the constructor is still in the field, and the new group is empty,
    // so one click is enough and no replace question comes.
    Control<QPushButton>(&dialog, "581")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strGroupName, "NIGHT");
    EXPECT_EQ(dialog.m_screenPath, Groups() / "NIGHT" / "main.scn");
}

TEST_F(ScreenDialogs, NewGroupOpensAtTheLowerLeftOfTheWindowThatAsked) {
    AddScreen("SAMPLE", "main.scn");
    CScreenSaveAsDialog dialog("SAMPLE", "main", nullptr);
    dialog.move(50, 40);
    dialog.show();
    dialog.activateWindow();
    // Showing and activating a window goes through the window system and takes effect later, so
    // the test waits before it relies on the position.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QRect placed;
    QTimer::singleShot(0, [&placed] {
        QWidget* newGroup = QApplication::activeModalWidget();
        ASSERT_NE(newGroup, nullptr);
        // The geometry must be taken while the dialog is open; closing it then lets the click
        // below return.
        placed = newGroup->frameGeometry();
        newGroup->close();
    });
    Control<QPushButton>(&dialog, "570")->click();
    const QRect owner = dialog.frameGeometry();
    // Five pixels in from the left edge and a quarter of the height up from the bottom. With the
    // owner at 50,40 and 400 high that is 55 and 40 + 400 - 100 = 340.
    EXPECT_EQ(placed.topLeft(), QPoint(owner.x() + 5, owner.y() + owner.height() - owner.height() / 4));

    // Near the screen's lower right corner it is moved back onto the screen.
    QWidget parent;
    const QRect screen = parent.screen()->geometry();
    // By the same rule a parent 300 high starting 100 above the bottom edge would put the dialog
    // 300 - 75 - 100 = 125 pixels below that edge, so it has to be moved.
    parent.setGeometry(screen.right() - 200, screen.bottom() - 100, 300, 300);
    parent.show();
    CNewGroupDialog corner(&parent);
    corner.show();
    const QRect at = corner.frameGeometry();
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y();
    // QRect's bottom and right are the last row and column inside it, so equality means the dialog
    // touches the edges without crossing them.
    EXPECT_EQ(at.bottom(), screen.bottom());
    EXPECT_EQ(at.right(), screen.right());
}

TEST_F(ScreenDialogs, NewGroupAsksForTheFirstGroupWhenThereIsNone) {
    CNewGroupDialog dialog(nullptr);
    // Set before the dialog is shown, as the hint is checked right after show. Without the flag
    // the label starts empty, as the Save As test sees.
    dialog.m_bNoGroups = true;
    dialog.show();
    EXPECT_EQ(Control<QLabel>(&dialog, "579")->text(),
              QStringLiteral("(No groups were found.\nPlease create a group.)"));
}
