/*
 * Lists the configuration files on the source drive and copies them one by one to the other drive,
 * for a backup or a restore. Choosing a drive sets the source and destination letters; Start
 * builds the list if needed, copies the groups' screens and then the groups folder's own files.
 * Files are named by their path on drive C, and the drive letter is swapped just before mapping. A
 * restore writes into a stage that is committed at the end, so a failed copy returns before the
 * commit.
 */
#include "editor/shell/dialogs/CConfigBackupDialog.h"

#include <sys/stat.h>

#include <ctime>

#include <optional>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/CGroupsStage.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "widgets/AddControl.h"

namespace fs = std::filesystem;

namespace {

const char* const kGroupsPath = "C:\\VEXL\\GROUPS";

// Gives an empty string when the time cannot be converted to local time.
std::string TimeText(time_t when, const char* format) {
    struct tm local {};
    char text[32] = {};
    if (localtime_r(&when, &local) != nullptr) {
        std::strftime(text, sizeof text, format, &local);
    }
    return text;
}

// Overwrites the first character, so the path must not be empty: "C:\VEXL\GROUPS" for drive A
// becomes "A:\VEXL\GROUPS".
std::string PathOnDrive(char drive, std::string path) {
    path[0] = drive;
    return path;
}

}  // namespace

// Appends to the names already there. The type is read without following links, so a link to a
// folder is left out. An error while listing ends the loop, and the names found up to then stay.
int ListSubfolders(const fs::path& folder, std::vector<std::string>& names) {
    int count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (fs::is_directory(it->symlink_status(typeError)) && IsSinglePlainComponent(name)) {
            names.push_back(name);
            ++count;
        }
    }
    return count;
}

int ListFiles(const fs::path& folder, const std::string& pattern, std::vector<CConfigFileEntry>& files,
              bool strip) {
    int count = 0;
    for (const std::string& name : ListFilesMatching(folder, pattern)) {
        // The lstat call looks at the entry itself, so a symbolic link fails the regular file test
        // even when it points to a file.
        struct stat status {};
        if (!IsSinglePlainComponent(name) || ::lstat((folder / name).c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        std::string shown = name;
        if (strip) {
            StripExtension(shown);
        }
        // The size is capped to fit an int: a 3 GB file is listed with 2147483647 bytes. An empty
        // file keeps size 0, which makes OnStart skip it.
        files.push_back({shown, TimeText(status.st_mtime, "%m-%d-%y"), TimeText(status.st_mtime, "%H:%M"),
                         static_cast<int>(std::min<off_t>(status.st_size, INT32_MAX))});
        ++count;
    }
    return count;
}

// Adds a key only when it has at least one file, so an empty map means there is nothing to copy.
// An unmapped source drive also leaves the map as it was.
void BuildConfigFileList(CConfigFileList& files, const SBackupDrives& drives, char source) {
    const std::string groupsKey = PathOnDrive(source, kGroupsPath);
    const fs::path groups = drives.Map(source, groupsKey);
    if (groups.empty()) {
        return;
    }
    std::vector<CConfigFileEntry> system;
    if (ListFiles(groups, "*.DAT", system, false) > 0) {
        files[groupsKey] = std::move(system);
    }
    std::vector<std::string> folders;
    ListSubfolders(groups, folders);
    for (const std::string& folder : folders) {
        std::vector<CConfigFileEntry> screens;
        if (ListFiles(groups / folder, "*.SCN", screens, true) > 0) {
            files[folder] = std::move(screens);
        }
    }
}

void FreeConfigFileList(CConfigFileList& files) {
    files.clear();
}

CConfigBackupDialog::CConfigBackupDialog(bool backup, SBackupDrives drives, CScreenHooks hooks,
                                         QWidget* parent)
    : QDialog(parent),
      m_pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }),
      m_bBackup(backup ? 1 : 0),
      m_chSource(backup ? 'C' : 'A'),
      m_chDest(backup ? 'A' : 'C'),
      m_drives(std::move(drives)),
      m_hooks(std::move(hooks)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(backup ? QStringLiteral("Varenta NT - Backup Configuration")
                          : QStringLiteral("Varenta NT - Restore Configuration"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl<QLabel>(
        this, "647", backup ? QStringLiteral("Destination Drive:") : QStringLiteral("Source Drive")));
    auto* drivesRow = new QHBoxLayout;
    m_a = AddControl<QRadioButton>(this, "236", QStringLiteral("A:"));
    m_b = AddControl<QRadioButton>(this, "237", QStringLiteral("B:"));
    drivesRow->addWidget(m_a);
    drivesRow->addWidget(m_b);
    layout->addLayout(drivesRow);
    m_status = AddControl<QLabel>(this, "594");
    m_status->setMinimumWidth(320);
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    auto* start = AddControl<QPushButton>(this, "646", QStringLiteral("Start"));
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(start, &QPushButton::clicked, this, &CConfigBackupDialog::OnStart);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_a, &QRadioButton::clicked, this, [this] { OnDrive(1); });
    connect(m_b, &QRadioButton::clicked, this, [this] { OnDrive(2); });
    // Checking the button in code does not emit clicked, so OnDrive is called directly to set the
    // letters for drive A.
    m_a->setChecked(true);
    OnDrive(1);
}

void CConfigBackupDialog::keyPressEvent(QKeyEvent* event) {
    // Enter starts the run; only Cancel closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnStart();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Repaints at once because OnStart runs in the window's own thread, and a normal update would wait
// until it returns to the event loop.
void CConfigBackupDialog::Status(const QString& text) {
    m_status->setText(text);
    m_status->repaint();
}

void CConfigBackupDialog::OnDrive(int drive) {
    m_nDrive = drive;
    const char letter = drive == 1 ? 'A' : 'B';
    // A backup's list comes from drive C whichever medium is chosen, so it stays valid here. A
    // restore reads from the chosen drive, so changing it must discard the list and force a new
    // search.
    if (m_bBackup != 0) {
        m_chSource = 'C';
        m_chDest = letter;
        return;
    }
    m_chSource = letter;
    m_chDest = 'C';
    FreeConfigFileList(m_files);
    m_bListBuilt = 0;
    m_status->clear();
}

bool CConfigBackupDialog::CopyConfigFile(const std::string& windowsPath) {
    const std::string sourceText = PathOnDrive(m_chSource, windowsPath);
    const std::string destText = PathOnDrive(m_chDest, windowsPath);
    // Target is the file's real place on the destination, while dest may lie in the stage. An open
    // screen is known by its real place, so the hook gets target and the copy writes to dest.
    const fs::path source = m_drives.Map(m_chSource, sourceText);
    const fs::path target = m_drives.Map(m_chDest, destText);
    const fs::path dest = DestinationPath(destText);
    if (source.empty() || dest.empty()) {
        return false;
    }
    if (m_bBackup == 0 && m_hooks.closeOpenScreen) {
        m_hooks.closeOpenScreen(target);
    }
    if (sourceText.find("phnbk") != std::string::npos || sourceText.find("PHNBK") != std::string::npos) {
        if (CMessageBox::Show("Do you wish to replace the phone book file: " + destText +
                                  " with the file: " + sourceText + " ?",
                              "Varenta NT", MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
            // Keeping the phone book counts as success, since false would make OnStart stop the
            // whole run.
            return true;
        }
    }
    return CopyFileClearReadOnly(source, dest);
}

// An unmapped path stays empty instead of going to the stage, so callers can still recognise a
// missing drive.
fs::path CConfigBackupDialog::DestinationPath(const std::string& windowsPath) const {
    const fs::path path = m_drives.Map(m_chDest, windowsPath);
    return m_pStage != nullptr && !path.empty() ? m_pStage->InStage(path) : path;
}

void CConfigBackupDialog::OnStart() {
    if (m_nDrive == 0) {
        return;
    }
    if (m_bBackup != 0) {
        const fs::path groups = m_drives.Map(m_chDest, PathOnDrive(m_chDest, kGroupsPath));
        std::error_code ec;
        // The comma runs create_directories first, but its result is ignored because it is false
        // for a folder that exists already. The is_directory test decides.
        if (groups.empty() || (fs::create_directories(groups, ec), !fs::is_directory(groups, ec))) {
            Status(QStringLiteral("Unable to setup destination drive."));
            return;
        }
    }
    const CWaitCursor wait;
    // A restore goes into a stage that replaces the groups folder only when
    // every file came over.
    std::optional<CGroupsStage> stage;
    if (m_bBackup == 0) {
        stage.emplace(m_drives.Map('C', kGroupsPath));
        if (!stage->Begin()) {
            Status(QStringLiteral("Unable to setup destination drive."));
            return;
        }
        // Points into the local stage, so it may be used only while this call runs.
        m_pStage = &*stage;
    }
    // Clears the pointer on every return. Being declared after the stage, the guard is destroyed
    // first, so m_pStage does not outlive what it points to.
    const auto unstage = qScopeGuard([this] { m_pStage = nullptr; });
    // The list survives a failed run, so pressing Start again on the same drive skips the search.
    if (m_bListBuilt == 0) {
        Status(QStringLiteral("Searching for configuration files."));
        BuildConfigFileList(m_files, m_drives, m_chSource);
        m_bListBuilt = 1;
    }
    if (m_files.empty()) {
        Status(QStringLiteral("No configuration files."));
        // Lets the next Start search again, for instance after another medium was put in.
        m_bListBuilt = 0;
        return;
    }
    // The groups folder's own files go last: its key is the drive path.
    const std::vector<CConfigFileEntry>* system = nullptr;
    for (const auto& [group, screens] : m_files) {
        if (group.size() > 1 && group[1] == ':') {
            // The map is sorted, so the path key can turn up between group names. Its files are
            // remembered here and copied after the loop.
            system = &screens;
            continue;
        }
        std::error_code ec;
        const fs::path folder =
            DestinationPath(PathOnDrive(m_chDest, std::string(kGroupsPath) + "\\" + group));
        if (!folder.empty()) {
            // The error is not examined: an existing folder is fine, and without a folder the
            // copies into it fail and report that.
            fs::create_directory(folder, ec);
        }
        for (const CConfigFileEntry& screen : screens) {
            // The listed name has no extension, so it is added again for the copy: MAIN in group
            // LOBBY becomes "C:\VEXL\GROUPS\LOBBY\main.SCN".
            const std::string name = ToLowerAscii(screen.name);
            const QString progress = QString::fromStdString(group + " - " + name);
            Status(progress);
            if (screen.size == 0) {
                Status(progress + QStringLiteral(" - SKIPPING CORRUPTED FILE."));
                // Without the pause the next file's status would replace this message at once.
                m_pause(3000);
                continue;
            }
            if (!CopyConfigFile(std::string(kGroupsPath) + "\\" + group + "\\" + name + ".SCN")) {
                Status(progress + QStringLiteral(" - Unable to process."));
                // In a backup the files copied before this one stay on the medium, as no stage is
                // used there.
                return;
            }
        }
    }
    if (system != nullptr) {
        for (const CConfigFileEntry& file : *system) {
            Status(QString::fromStdString(file.name));
            // Set before the copy, so the flag is up even when that copy fails. Plain assignment
            // also drops kFinished left by an earlier run; a complete run with such files ends at
            // 2 | 1 = 3.
            m_nResult = kSystemFiles;
            if (!CopyConfigFile(std::string(kGroupsPath) + "\\" + file.name)) {
                Status(QString::fromStdString(file.name) + QStringLiteral(" - Unable to process."));
                return;
            }
        }
    }
    // A backup has no stage and goes straight on.
    if (stage && !stage->Commit()) {
        Status(QStringLiteral("Unable to setup destination drive."));
        return;
    }
    m_nResult |= kFinished;
    Status(QStringLiteral("Finished."));
}
