#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "Backup With Compression" (or, for a restore, "Restore Compressed Backup
// File"): the archive to write or read, the default one on drive A: or one
// the user picks.
class CZipTargetDialog : public QDialog {
public:
    static constexpr int kDialogId = 262;
    static constexpr const char* kDefaultTarget = "a:PgmFiles.zip";

    // Asks for a custom archive: an open chooser for a restore, a save
    // chooser for a backup; none when the user cancelled.
    using Chooser = std::function<std::optional<std::filesystem::path>(QWidget* parent, bool restore)>;

    // Mode 1 is a backup; any other a restore.
    CZipTargetDialog(int mode, Chooser chooser, QWidget* parent);

    // The custom path when one is chosen, else "a:PgmFiles.zip".
    std::string GetTargetPath() const;

    int m_nMode;
    std::string m_strPath;
    int m_bCustom = 0;
    int m_bBrowsing = 0;

private:
    void OnCustom();

    Chooser m_chooser;
    QRadioButton* m_default;
    QRadioButton* m_custom;
    QLineEdit* m_path;
};
