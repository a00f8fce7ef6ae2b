/*
 * Runs each dialog modally and turns its outcome into a plain value: an optional, IDOK or
 * IDCANCEL, or a pair of restore flags. The pattern is to construct the dialog, set its start
 * fields, call Exec, and then read its results while Get() still returns it. Dialogs that must act
 * on the editor do so through callbacks bound to m_editor. ZipTarget chooses the archive path that
 * Zip and Unzip accept, including the empty path for a missing drive.
 */
#include "editor/shell/dialogs/CEditorDialogBoxes.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QStatusBar>

#include "editor/pages/function/FunctionPageFactory.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorHost.h"
#include "editor/shell/core/CEditorWindowHost.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/EditorPageServices.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/dialogs/BackupDrives.h"
#include "editor/shell/dialogs/CConfigBackupDialog.h"
#include "editor/shell/dialogs/CNewGroupDialog.h"
#include "editor/shell/dialogs/CScreenCopyDialog.h"
#include "editor/shell/dialogs/CScreenDeleteDialog.h"
#include "editor/shell/dialogs/CScreenOpenDialog.h"
#include "editor/shell/dialogs/CScreenSaveAsDialog.h"
#include "editor/shell/dialogs/CSetUserGroupDialog.h"
#include "editor/shell/dialogs/CZipTargetDialog.h"
#include "editor/shell/keysheet/CKeySetupSheet.h"
#include "platform/CMessageBoxHost.h"
#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "widgets/ParentedDialog.h"

namespace {

// Both hooks hold the editor by reference, so it must outlive the dialog that receives them.
CScreenHooks HooksOf(CEditorHost& editor) {
    return {[&editor](const std::filesystem::path& path) { return editor.CloseOpenScreen(path, nullptr); },
            [&editor](const std::filesystem::path& path) { editor.OpenDocumentFile(path); }};
}

}  // namespace

std::optional<CEditorDialogs::CScreenChoice> CEditorDialogBoxes::ScreenOpen(QWidget* parent,
                                                                            const std::string& group,
                                                                            const std::string& screen) {
    CParentedDialog<CScreenOpenDialog> dialog(group, screen, parent);
    // Get() is tested again after Exec because it can be null by then; that counts as a cancel,
    // and the result fields are not touched.
    if (dialog.Exec() != QDialog::Accepted || dialog.Get() == nullptr) {
        return std::nullopt;
    }
    return CScreenChoice{dialog.Get()->m_strGroupName, dialog.Get()->m_screenPath};
}

std::optional<CEditorDialogs::CScreenChoice> CEditorDialogBoxes::ScreenSaveAs(QWidget* parent,
                                                                              const std::string& group,
                                                                              const std::string& screen) {
    CParentedDialog<CScreenSaveAsDialog> dialog(group, screen, parent);
    if (dialog.Exec() != QDialog::Accepted || dialog.Get() == nullptr) {
        return std::nullopt;
    }
    return CScreenChoice{dialog.Get()->m_strGroupName, dialog.Get()->m_screenPath};
}

std::optional<std::string> CEditorDialogBoxes::NewGroup(QWidget* parent) {
    CParentedDialog<CNewGroupDialog> dialog(parent);
    // Must be set before Exec, since the dialog reads it when it is shown. A groups folder that
    // cannot be listed also counts as having no groups.
    dialog.Get()->m_bNoGroups = CountSubfolders(GroupsFolder()) == 0;
    if (dialog.Exec() != QDialog::Accepted || dialog.Get() == nullptr) {
        return std::nullopt;
    }
    return dialog.Get()->m_strGroupName;
}

int CEditorDialogBoxes::SetUserGroup(QWidget* parent, CEditorData& data) {
    CParentedDialog<CSetUserGroupDialog> dialog(
        data.m_groups, [this] { return m_editor.Window().SaveGroupRegistry(); }, parent);
    return dialog.Exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CEditorDialogBoxes::ScreenCopy(QWidget* parent, const std::string& group, const std::string& screen) {
    CParentedDialog<CScreenCopyDialog> dialog(group, screen, HooksOf(m_editor), parent);
    dialog.Exec();
    // The same result whatever the user did, so callers cannot tell from it whether a screen was
    // copied. Effects on the editor go through the hooks.
    return IDCANCEL;
}

int CEditorDialogBoxes::ScreenDelete(QWidget* parent, const std::string& group, const std::string& screen) {
    CParentedDialog<CScreenDeleteDialog> dialog(group, screen, HooksOf(m_editor), parent);
    return dialog.Exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CEditorDialogs::CRestoreResult CEditorDialogBoxes::ConfigBackup(QWidget* parent, bool restore) {
    // The dialog's flag means backup, the opposite of restore, hence the negation.
    CParentedDialog<CConfigBackupDialog> dialog(!restore, SBackupDrives::FromProfile(), HooksOf(m_editor),
                                                parent);
    dialog.Exec();
    if (dialog.Get() == nullptr) {
        return {};
    }
    // The flags are read without regard to how the dialog was closed, because a run may have
    // copied files before the user pressed Cancel. A result of 2 gives {true, false}: system files
    // were reached but the run did not finish.
    const int result = dialog.Get()->m_nResult;
    return {(result & CConfigBackupDialog::kSystemFiles) != 0,
            (result & CConfigBackupDialog::kFinished) != 0};
}

std::optional<std::filesystem::path> CEditorDialogBoxes::ZipTarget(QWidget* parent, bool restore) {
    const auto chooser = [](QWidget* owner, bool open) -> std::optional<std::filesystem::path> {
        const QString filter = QStringLiteral("Kelvowin Program Files (*.zip)");
        // Browsing starts in the folder that contains the root folder, not in the root itself.
        const QString folder = QString::fromStdString(CRootFolder::Get().parent_path().string());
        QString file = open ? QFileDialog::getOpenFileName(owner, QString(), folder, filter)
                            : QFileDialog::getSaveFileName(owner, QString(), folder, filter);
        if (file.isEmpty()) {
            return std::nullopt;
        }
        // A name to save gets the extension when it lacks it: "jobs" becomes "jobs.zip", while
        // "JOBS.ZIP" stays. A name to open is an existing file and is left as chosen.
        if (!open && !file.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
            file += QStringLiteral(".zip");
        }
        return std::filesystem::path(file.toStdString());
    };
    CParentedDialog<CZipTargetDialog> dialog(restore ? 2 : 1, chooser, parent);
    if (dialog.Exec() != QDialog::Accepted || dialog.Get() == nullptr) {
        return std::nullopt;
    }
    const std::string target = dialog.Get()->GetTargetPath();
    // A custom target is used as it stands. Otherwise the fixed archive name on drive A is mapped
    // through the profile's folders.
    if (dialog.Get()->m_bCustom != 0) {
        return std::filesystem::path(target);
    }
    // "a:PgmFiles.zip" lies in drive A's folder; without one the archive
    // has no place and the zip reports the missing drive.
    const SBackupDrives drives = SBackupDrives::FromProfile();
    if (drives.a.empty()) {
        return std::filesystem::path();
    }
    return drives.Map('A', "a:\\PgmFiles.zip");
}

int CEditorDialogBoxes::Zip(const std::filesystem::path& archive, SZipRefusal& refusal) {
    m_editor.Window().MainWindow().statusBar()->showMessage(QStringLiteral("Backing Up Program Mode Files"));
    const CWaitCursor wait;
    // An empty archive path skips ZipConfig and leaves refusal untouched. The status message is
    // cleared on both paths.
    const int result = archive.empty() ? kZipCannotOpen : ZipConfig(archive, &refusal);
    m_editor.Window().MainWindow().statusBar()->clearMessage();
    return result;
}

int CEditorDialogBoxes::Unzip(const std::filesystem::path& archive, SZipRefusal& refusal) {
    m_editor.Window().MainWindow().statusBar()->showMessage(
        QStringLiteral("Restoring Compressed Programming Files"));
    const CWaitCursor wait;
    // Treats an empty path as Zip does, so a missing drive gives the same result code in both
    // directions.
    const int result = archive.empty() ? kZipCannotOpen : UnzipConfig(archive, false, &refusal);
    m_editor.Window().MainWindow().statusBar()->clearMessage();
    return result;
}

// Gives the sheet its services as callbacks that capture this object, so they are valid only while
// it exists. The key is passed by reference and is the one being edited.
int CEditorDialogBoxes::KeySheet(QWidget* parent, CKelvoKey& key, bool startFunction) {
    CKeySheetServices services{
        m_editor.Data(),
        &m_editor.ControlHost(),
        [this](QWidget* owner, uint32_t initial) { return ChooseColour(owner, initial); },
        [this](uint16_t type, CKelvoKey& working, QWidget* owner) {
            // Built anew for each request, so the pages are created from the editor's data as it
            // is at that moment.
            const CPageServices pageServices = MakePageServices(m_editor.Data());
            return CreateFunctionPages(type, working, pageServices, owner);
        },
        [this] { return m_editor.Window().SaveSystemMap(); },
        [this] {
            // There may be no active document, and then there is nothing to mark as modified.
            if (CKelvowinDoc* doc = m_editor.Window().ActiveDocument()) {
                doc->SetModifiedFlag();
            }
        }};
    CParentedDialog<CKeySetupSheet> sheet(key, std::move(services), parent);
    sheet.Get()->m_bOpenFunctionAtStart = startFunction ? 1 : 0;
    const int result = sheet.Exec();
    if (sheet.Get() == nullptr || result != QDialog::Accepted) {
        return IDCANCEL;
    }
    // The macro start code is passed on only for an accepted sheet; any other end code becomes
    // IDOK.
    return sheet.Get()->m_nEndCode == static_cast<int>(kCmdMacroStart) ? static_cast<int>(kCmdMacroStart)
                                                                       : IDOK;
}
