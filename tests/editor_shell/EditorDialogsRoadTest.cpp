// The menu commands through the editor's own dialogs, driven as a user
// would while each runs modally.
#include <zip.h>

#include <fstream>
#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/KeyOperations.h"
#include "editor/shell/dialogs/CEditorDialogBoxes.h"
#include "model/screens/GroupPaths.h"
#include "platform/CProfile.h"
#include "platform/FileSystem.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

// Runs the commands through the real dialogs, where the base fixture uses fakes. Message boxes are
// still answered by m_boxes, so a test queues an answer for each box it expects.
class EditorDialogsRoad : public CEditorFixture {
protected:
    // The editor starts with the fakes, which are then replaced. m_dialogs pointed at the replaced
    // object and is cleared; OpenSampleScreen works through that pointer, so these tests open
    // their screen with OpenDispatch.
    void StartWithOwnDialogs() {
        ASSERT_TRUE(StartEditor());
        m_app->SetDialogs(std::make_unique<CEditorDialogBoxes>(*m_app));
        m_dialogs = nullptr;
    }
    // Runs a command whose dialog `drive` answers once it is up.
    void RunWithDialog(uint32_t command, const char* dialogId, std::function<void(QWidget*)> drive) {
        bool driven = false;
        // The command does not return until its dialog closes, so the timer has to be set first;
        // it fires inside the dialog's own event loop. `drive` must close the dialog, or the
        // command would never come back.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // A failing ASSERT leaves only this lambda. `driven` then stays false, and the check
            // after the command fails as well.
            ASSERT_NE(dialog, nullptr);
            // A null id means that any dialog will do.
            if (dialogId != nullptr) {
                EXPECT_EQ(dialog->objectName(), QLatin1String(dialogId));
            }
            driven = true;
            drive(dialog);
        });
        m_app->Frame().OnCommand(command);
        EXPECT_TRUE(driven);
    }
    CKelvowinDoc* OpenDispatch() {
        RunWithDialog(57601, "1537", [](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("592")), "dispatch");
            Click(dialog, "591");
        });
        return m_app->Frame().ActiveDocument();
    }
    // Dialog buttons are found by their object name, which is the control's number as text. It is
    // static so that lambdas without a capture can call it.
    static void Click(QWidget* dialog, const char* id) {
        auto* button = dialog->findChild<QPushButton*>(QLatin1String(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
};

}  // namespace

TEST_F(EditorDialogsRoad, FileOpenOpensTheScreenChosenInScreenOpen) {
    StartWithOwnDialogs();
    ASSERT_NE(OpenDispatch(), nullptr);
    // The name was typed in small letters, while the sample path has the spelling found on the
    // disk, so case is ignored.
    EXPECT_TRUE(EqualsIgnoreAsciiCase(m_app->Frame().ActiveDocument()->GetPathName().string(),
                                      SampleScreenPath("DISPATCH").string()));
}

TEST_F(EditorDialogsRoad, SetUserGroupSavesTheGroupList) {
    StartWithOwnDialogs();
    RunWithDialog(kCmdSetUserGroup, "1540", [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("577"))->setText(QStringLiteral("Night Shift"));
        Click(dialog, "1");
    });
    // Read back into a fresh object from the file, so the check does not lean on what the editor
    // holds in memory. The last line then checks that memory too.
    CGroupInfo saved;
    ASSERT_TRUE(saved.Load(GroupRegistryPath().value()));
    ASSERT_NE(saved.CurrentGroupRecord(), nullptr);
    EXPECT_EQ(saved.CurrentGroupRecord()->m_strUserName, "Night Shift");
    EXPECT_EQ(m_app->Data().m_strUserName, "Night Shift");
}

TEST_F(EditorDialogsRoad, BackupWithCompressionToDriveAAndBack) {
    CTempDir driveA;
    StartWithOwnDialogs();
    // Drive A is an entry in the editor's profile that names a folder; here it leads to a
    // temporary one.
    ASSERT_TRUE(CKelvowinApp::EditorProfile().WriteString("Drives", "A", driveA.Path().string()));
    const fs::path map = CQelMap::SystemMapPath();
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(map, before));

    // The button "1" accepts the dialog. A backup that works shows no message box, and a box
    // nobody expected would appear in Asked().
    RunWithDialog(kCmdBackupZip, "262", [](QWidget* dialog) { Click(dialog, "1"); });
    ASSERT_TRUE(fs::exists(driveA / "PgmFiles.zip"));
    EXPECT_TRUE(m_boxes->Asked().empty());

    // The file is overwritten between backup and restore. Otherwise the comparison below would
    // hold even if the restore did nothing.
    ASSERT_TRUE(SaveFileAtomically(map, std::vector<uint8_t>{1, 2, 3}));
    RunWithDialog(kCmdRestoreZip, "262", [](QWidget* dialog) { Click(dialog, "1"); });
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(map, after));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(m_boxes->Asked().empty());

    // With no folder for drive A the backup says the disk is missing.
    ASSERT_TRUE(CKelvowinApp::EditorProfile().WriteString("Drives", "A", ""));
    // Queued before the command, since the box appears while the command is still running. None
    // was shown earlier in this test, so exactly one must be listed afterwards.
    m_boxes->SetNextAnswer(IDOK);
    RunWithDialog(kCmdBackupZip, "262", [](QWidget* dialog) { Click(dialog, "1"); });
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_NE(m_boxes->Asked()[0].text.find("Error detected while zipping"), std::string::npos);
}

// A backup that a restore would refuse is refused before anything is
// written, naming the bound and the file or the total; a restore of an
// archive past a bound names it too. Neither blames the disk, and neither
// changes what was there.
TEST_F(EditorDialogsRoad, ACompressedBackupOrRestoreNamesTheBoundItPasses) {
    CTempDir driveA;
    StartWithOwnDialogs();
    ASSERT_TRUE(CKelvowinApp::EditorProfile().WriteString("Drives", "A", driveA.Path().string()));
    const fs::path groups = SampleGroupsFolder(Root());
    const fs::path group = groups / std::string(kSampleGroup);
    // Files of a size whose bytes are never written (sparse): the backup
    // looks at sizes before it reads anything.
    const auto sized = [](const fs::path& path, uint64_t size) {
        fs::create_directories(path.parent_path());
        // Creates the empty file, because resize_file only works on one that exists.
        std::ofstream{path};
        fs::resize_file(path, size);
    };
    const std::string backupRefused = "The configuration cannot be backed up: ";
    // Each case builds a tree that passes one bound, and `says` is how the message must go on
    // after the common beginning.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string says;
    } backups[] = {
        {"a 17 MB screen", [&] { sized(group / "BIG.SCN", 17 << 20); },
         "the file SAMPLE/BIG.SCN holds 17,825,792 bytes, more than the 16,777,216 a file of a configuration "
         "archive may hold.\nNothing was written."},
        {"more bytes in all",
         [&] {
             // Each file holds exactly 16,777,216 bytes, the most a single file may have, so none
             // is refused by itself. Together they make 268,435,456 bytes, before the sample's own
             // files are added.
             for (int i = 0; i < 16; ++i) {
                 sized(groups / "BIG" / ("S" + std::to_string(i) + ".SCN"), 16 << 20);
             }
         },
         "its files hold "},
        {"a screen too deep", [&] { sized(groups / "A" / "B" / "C" / "D" / "DEEP.SCN", 10); },
         "\"A/B/C/D/DEEP.SCN\" lies 5 levels below the groups folder, deeper than the 4 a configuration "
         "archive may hold.\nNothing was written."},
    };
    // Taken before the first case; every case must leave the groups folder in this state.
    const auto before = FolderBytes(groups);
    for (const auto& c : backups) {
        SCOPED_TRACE(c.what);
        c.make();
        // The list of boxes grows through the whole test, so each round counts from where it
        // stood.
        const size_t asked = m_boxes->Asked().size();
        m_boxes->SetNextAnswer(IDOK);
        RunWithDialog(kCmdBackupZip, "262", [](QWidget* dialog) { Click(dialog, "1"); });
        ASSERT_EQ(m_boxes->Asked().size(), asked + 1);
        // Only the beginning is compared. The message on the total goes on with a figure that
        // depends on the size of the sample, so that case stops at "its files hold ".
        EXPECT_EQ(m_boxes->Asked().back().text.substr(0, backupRefused.size() + c.says.size()),
                  backupRefused + c.says);
        EXPECT_TRUE(fs::is_empty(driveA.Path()));
        // All three are removed whichever case ran, as removing something absent is not an error.
        // The comparison below then shows that the next case starts from the untouched sample.
        fs::remove(group / "BIG.SCN");
        fs::remove_all(groups / "BIG");
        fs::remove_all(groups / "A");
        EXPECT_EQ(FolderBytes(groups), before);
    }

    // A restore of an archive past a bound: a member too deep. Every bound
    // takes the same road to the message; the archive's own tests pass each
    // of them, the member count too.
    const fs::path archive = driveA / "PgmFiles.zip";
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(zip, nullptr);
    // The 0 after the length tells libzip not to free the buffer. The data is read only when the
    // archive is closed, so it has to live until then, which a string literal does.
    ASSERT_GE(zip_file_add(zip, "vexl/groups/A/B/C/D/S0.SCN", zip_source_buffer(zip, "s", 1, 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    const size_t asked = m_boxes->Asked().size();
    m_boxes->SetNextAnswer(IDOK);
    RunWithDialog(kCmdRestoreZip, "262", [](QWidget* dialog) { Click(dialog, "1"); });
    ASSERT_EQ(m_boxes->Asked().size(), asked + 1);
    // The message names the path below the groups folder, without the leading "vexl/groups/". Four
    // folders and the file itself make the 5 levels.
    EXPECT_EQ(
        m_boxes->Asked().back().text,
        "The archive " + archive.string() +
            " cannot be restored: \"A/B/C/D/S0.SCN\" lies 5 levels below the groups folder, deeper than "
            "the 4 a configuration archive may hold.\nNothing was restored.");
    EXPECT_EQ(FolderBytes(groups), before);
}

TEST_F(EditorDialogsRoad, ADoubleClickedKeyIsSetUpInItsSheetWithALivePreview) {
    StartWithOwnDialogs();
    CKelvowinDoc* doc = OpenDispatch();
    ASSERT_NE(doc, nullptr);
    // The test works on the fifth key, at index 4.
    ASSERT_GE(doc->Keys().size(), 5U);
    CKelvoKey& key = *doc->Keys().at(4);
    const CRect r = GetKeyRect(key);
    bool driven = false;
    // The sheet is opened by a double-click and not by a command, so RunWithDialog does not fit.
    // The order is the same: the timer first, then the call that blocks until the sheet closes.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Button Function and Color Setup"));
        auto* tabs = sheet->findChild<QTabWidget*>(QStringLiteral("12320"));
        ASSERT_NE(tabs, nullptr);
        // The preview is on the second page, which has to be the current one for isVisible to be
        // true.
        tabs->setCurrentIndex(1);
        QWidget* preview = tabs->widget(1)->findChild<QWidget*>(QStringLiteral("639"));
        ASSERT_NE(preview, nullptr);
        // The key fits the sample area whole, its aspect kept.
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        EXPECT_LE(preview->width(), w);
        EXPECT_LE(preview->height(), h);
        // Compares the two aspects by cross products, without dividing. Rounding a side by up to
        // one pixel shifts a product by at most w or h, hence the margin. For a key of 80 by 40, a
        // preview of 61 by 30 gives 2440 against 2400, well within 120.
        EXPECT_NEAR(preview->width() * h, preview->height() * w, w + h);
        EXPECT_TRUE(preview->isVisible());
        auto* offText = tabs->widget(1)->findChild<QPlainTextEdit*>(QStringLiteral("633"));
        ASSERT_NE(offText, nullptr);
        offText->setPlainText(QStringLiteral("NEW TX"));
        tabs->setCurrentIndex(0);
        // Both pages have a field for this text, and what was typed on one must show on the other
        // after the switch.
        EXPECT_EQ(tabs->widget(0)->findChild<QPlainTextEdit*>(QStringLiteral("633"))->toPlainText(),
                  QStringLiteral("NEW TX"));
        driven = true;
        Click(sheet, "1");
    });
    DoubleClick(*doc->GetFirstView(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_TRUE(driven);
    // The key is checked only after the sheet has been accepted and closed.
    EXPECT_EQ(key.m_offLook.m_strText, "NEW TX");
    EXPECT_EQ(key.m_nKeyWordA, 0);
    EXPECT_TRUE(doc->IsModified());
}
