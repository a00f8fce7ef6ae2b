#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDialog>

#include "editor/shell/dialogs/BackupDrives.h"
#include "editor/shell/dialogs/CScreenDialogBase.h"

class CGroupsStage;
class QLabel;
class QRadioButton;

// One file found for a backup or restore.
struct CConfigFileEntry {
    std::string name;
    std::string date;  // "%m-%d-%y" of the last change
    std::string time;  // "%H:%M"
    int size = 0;
};

// The files of a configuration: under the groups folder's path on the
// source drive its "*.DAT" files (names with extension), under each group's
// name its "*.SCN" files (names without extension). Only folders and
// regular files with plain names are listed.
using CConfigFileList = std::map<std::string, std::vector<CConfigFileEntry>>;

// The subfolders of a folder; their number.
int ListSubfolders(const std::filesystem::path& folder, std::vector<std::string>& names);
// The regular files of a folder matching "*.ext"; their number.
int ListFiles(const std::filesystem::path& folder, const std::string& pattern,
              std::vector<CConfigFileEntry>& files, bool strip);
void BuildConfigFileList(CConfigFileList& files, const SBackupDrives& drives, char source);
void FreeConfigFileList(CConfigFileList& files);

// "Backup Configuration" / "Restore Configuration": copies the configuration
// file by file between drive C and a medium in drive A or B.
class CConfigBackupDialog : public QDialog {
public:
    static constexpr int kDialogId = 117;

    // Flags of m_nResult.
    static constexpr int kFinished = 1;
    static constexpr int kSystemFiles = 2;

    CConfigBackupDialog(bool backup, SBackupDrives drives, CScreenHooks hooks, QWidget* parent);

    // How a skipped file pauses the run (3000 ms); tests give their own.
    std::function<void(int ms)> m_pause;

    int m_nResult = 0;
    int m_nDrive = 0;
    int m_bBackup;
    CConfigFileList m_files;
    int m_bListBuilt = 0;
    char m_chSource;
    char m_chDest;

    void OnDrive(int drive);
    void OnStart();
    // Copies a file named by its path on drive C from the source drive to
    // the destination drive; true on success (also when the user keeps a
    // phone book).
    bool CopyConfigFile(const std::string& windowsPath);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Status(const QString& text);
    // Where a file of drive C goes on the destination: into the restore's
    // stage while one runs.
    std::filesystem::path DestinationPath(const std::string& windowsPath) const;

    SBackupDrives m_drives;
    CScreenHooks m_hooks;
    QLabel* m_status;
    QRadioButton* m_a;
    QRadioButton* m_b;
    CGroupsStage* m_pStage = nullptr;
};
