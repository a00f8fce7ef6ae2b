/*
 * Drives the configuration backup, restore and zip target dialogs by clicking their buttons in
 * code, then checks labels, result values and the files left behind. Controls are looked up by
 * numeric names. The fixture fills a groups folder with sample files and uses a temporary folder
 * as drive A, so a backup made by one dialog can be read back by another. A run takes place inside
 * the click on Start, so message box answers and the pause hook have to be set before it.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/shell/dialogs/CConfigBackupDialog.h"
#include "editor/shell/dialogs/CZipTargetDialog.h"
#include "platform/CMessageBoxHost.h"
#include "tests/editor_dialogs/DialogTestUtil.h"

namespace fs = std::filesystem;

namespace {

class BackupDialogs : public CDialogRootTest {
protected:
    // The samples cover different paths of a run: screens with content, an empty one, a name in
    // mixed case, a folder without screens, and two files directly in the groups folder, of which
    // the phone book asks before it is replaced.
    BackupDialogs() {
        AddScreen("SAMPLE", "DISPATCH.SCN", "dispatch");
        AddScreen("SAMPLE", "EMPTY.SCN", "");
        AddScreen("NIGHT", "Main.scn", "main");
        fs::create_directories(Groups() / "NOSCREENS");
        std::ofstream(Groups() / "QELMAP.DAT") << "map";
        std::ofstream(Groups() / "phnbk1.dat") << "phones";
    }

    // Runs the dialog's Start on drive A; the pauses it asked for.
    std::vector<int> Run(CConfigBackupDialog& dialog) {
        std::vector<int> pauses;
        // The hook records the length of a pause instead of waiting. It refers to the local
        // vector, so it is valid just for the click made here.
        dialog.m_pause = [&pauses](int ms) { pauses.push_back(ms); };
        Control<QPushButton>(&dialog, "646")->click();
        return pauses;
    }

    SBackupDrives Drives() const { return {m_medium.Path(), {}}; }

    CTempDir m_medium;
};

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    // Directory iteration has no fixed order, so the names are sorted to be comparable. The order
    // is by character code: capitals come first, which puts phnbk1.dat behind SAMPLE.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(BackupDialogs, BackupCopiesScreensUnderLowerCaseNamesAndSkipsEmptyOnes) {
    m_boxes->SetNextAnswer(IDYES);  // replace the phone book
    CConfigBackupDialog dialog(true, Drives(), {}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Varenta NT - Backup Configuration"));
    EXPECT_EQ(Control<QLabel>(&dialog, "647")->text(), QStringLiteral("Destination Drive:"));
    // The single pause belongs to the empty screen, whose message is held on display before the
    // run goes on.
    EXPECT_EQ(Run(dialog), (std::vector<int>{3000}));
    EXPECT_EQ(Control<QLabel>(&dialog, "594")->text(), QStringLiteral("Finished."));
    EXPECT_EQ(dialog.m_nResult, 3);
    // The stem turns to lower case and the extension to upper case, so Main.scn becomes main.SCN.
    // The empty screen and the folder without screens are not copied.
    EXPECT_EQ(
        Names(m_medium / "VEXL"),
        (std::vector<std::string>{"GROUPS", "GROUPS/NIGHT", "GROUPS/NIGHT/main.SCN", "GROUPS/QELMAP.DAT",
                                  "GROUPS/SAMPLE", "GROUPS/SAMPLE/dispatch.SCN", "GROUPS/phnbk1.dat"}));
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_NE(m_boxes->Asked()[0].text.find(
                  "Do you wish to replace the phone book file: A:\\VEXL\\GROUPS\\phnbk1.dat"),
              std::string::npos);
}

TEST_F(BackupDialogs, ASkippedFileShowsWhyBeforeTheRunGoesOn) {
    CConfigBackupDialog dialog(true, Drives(), {}, nullptr);
    QStringList shown;
    // The label is read during the pause, because the run overwrites the message afterwards and a
    // check at the end would find the final text.
    dialog.m_pause = [&](int) { shown << Control<QLabel>(&dialog, "594")->text(); };
    m_boxes->SetNextAnswer(IDNO);
    Control<QPushButton>(&dialog, "646")->click();
    EXPECT_EQ(shown, QStringList{"SAMPLE - empty - SKIPPING CORRUPTED FILE."});
    // "No" to the phone book skips it and counts as done.
    EXPECT_FALSE(fs::exists(m_medium / "VEXL" / "GROUPS" / "phnbk1.dat"));
    EXPECT_EQ(dialog.m_nResult, 3);
}

TEST_F(BackupDialogs, RestoreBringsTheFilesBackOrChangesNothing) {
    {
        m_boxes->SetNextAnswer(IDYES);
        CConfigBackupDialog backup(true, Drives(), {}, nullptr);
        Run(backup);
    }
    fs::remove_all(Groups());
    // A folder with the file's name blocks the write, whatever permissions the test runs with.
    fs::create_directories(Groups() / "QELMAP.DAT");  // a system file that cannot be written
    std::vector<fs::path> closed;
    // The hook notes which screens the restore wants closed and returns false.
    CScreenHooks hooks{[&closed](const fs::path& p) {
                           closed.push_back(p);
                           return false;
                       },
                       {}};
    m_boxes->SetNextAnswer(IDYES);
    CConfigBackupDialog failing(false, Drives(), hooks, nullptr);
    EXPECT_EQ(failing.windowTitle(), QStringLiteral("Varenta NT - Restore Configuration"));
    EXPECT_EQ(Control<QLabel>(&failing, "647")->text(), QStringLiteral("Source Drive"));
    Run(failing);
    EXPECT_EQ(failing.m_nResult, CConfigBackupDialog::kSystemFiles);
    EXPECT_EQ(Control<QLabel>(&failing, "594")->text(), QStringLiteral("QELMAP.DAT - Unable to process."));
    // Nothing of the half-done restore reached the groups folder.
    EXPECT_EQ(Names(Groups()), (std::vector<std::string>{"QELMAP.DAT"}));
    // The groups folder is the one entry left in the root, so the failed restore has left no
    // working folder beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root.Path()), fs::directory_iterator()), 1);
    ASSERT_FALSE(closed.empty());
    // The hook is given a path two levels below the groups folder, which is the screen's place in
    // use and not its copy on the drive.
    EXPECT_EQ(closed.front().parent_path().parent_path(), Groups());

    // With the blocking folder gone the same backup restores fully, so the failed attempt did not
    // damage the medium. The groups folder itself is missing now and is created by the restore.
    fs::remove_all(Groups());
    m_boxes->SetNextAnswer(IDYES);
    CConfigBackupDialog restore(false, Drives(), {}, nullptr);
    Run(restore);
    EXPECT_EQ(restore.m_nResult, 3);
    // Files come back under the names the backup gave them: Main.scn returns as main.SCN. What the
    // backup skipped, the empty screen and NOSCREENS, does not return.
    EXPECT_EQ(Names(Groups()), (std::vector<std::string>{"NIGHT", "NIGHT/main.SCN", "QELMAP.DAT", "SAMPLE",
                                                         "SAMPLE/dispatch.SCN", "phnbk1.dat"}));
}

TEST_F(BackupDialogs, AMissingDriveOrAnEmptySourceSaysSo) {
    // With no drive path the run stops at the destination. The second dialog has a drive, but
    // nothing was backed up to it, so it stops before its list is built.
    CConfigBackupDialog backup(true, SBackupDrives{}, {}, nullptr);
    Run(backup);
    EXPECT_EQ(Control<QLabel>(&backup, "594")->text(), QStringLiteral("Unable to setup destination drive."));
    CConfigBackupDialog restore(false, Drives(), {}, nullptr);
    Run(restore);
    EXPECT_EQ(Control<QLabel>(&restore, "594")->text(), QStringLiteral("No configuration files."));
    EXPECT_EQ(restore.m_nResult, 0);
    EXPECT_EQ(restore.m_bListBuilt, 0);
}

TEST(ZipTargetDialog, CustomCancelledWithoutAPathFallsBackToTheDefault) {
    int asked = 0;
    // The chooser captures this by reference, so the test can change its answer between two clicks
    // on the same dialog. Empty stands for a cancelled choice.
    std::optional<fs::path> answer;
    CZipTargetDialog dialog(
        1,
        [&](QWidget*, bool restore) {
            ++asked;
            EXPECT_FALSE(restore);
            return answer;
        },
        nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Backup With Compression"));
    auto* custom = Control<QRadioButton>(&dialog, "697");
    custom->click();
    EXPECT_EQ(asked, 1);
    // A cancelled choice must not leave Custom selected without a path, so the dialog moves back
    // to the default button and its target.
    EXPECT_TRUE(Control<QRadioButton>(&dialog, "696")->isChecked());
    EXPECT_EQ(dialog.GetTargetPath(), "a:PgmFiles.zip");

    answer = fs::path("/media/usb/config.zip");
    custom->click();
    EXPECT_EQ(dialog.GetTargetPath(), "/media/usb/config.zip");
    EXPECT_EQ(Control<QLineEdit>(&dialog, "698")->text(), QStringLiteral("/media/usb/config.zip"));

    // The first argument selects the mode, 1 for backup and 2 for restore. The chooser can be
    // empty here because Custom is not clicked.
    CZipTargetDialog restore(2, {}, nullptr);
    EXPECT_EQ(restore.windowTitle(), QStringLiteral("Restore Compressed Backup File"));
    EXPECT_EQ(Control<QLabel>(&restore, "700")->text(), QStringLiteral("Then click on OK to start restore"));
}
