/*
 * Implements the dialog interface on top of one editor, so that callers receive plain results and
 * need not know the dialog classes. The editor supplies the data, windows and document actions
 * that the dialogs work on.
 */
#pragma once

#include "editor/shell/core/CEditorDialogs.h"

class CEditorHost;

// The editor's own dialogs behind its dialog seam: the screen and group
// dialogs, the key sheet, the backups and the archive calls.
class CEditorDialogBoxes : public CEditorDialogs {
public:
    explicit CEditorDialogBoxes(CEditorHost& editor) : m_editor(editor) {}

    std::optional<CScreenChoice> ScreenOpen(QWidget* parent, const std::string& group,
                                            const std::string& screen) override;
    std::optional<CScreenChoice> ScreenSaveAs(QWidget* parent, const std::string& group,
                                              const std::string& screen) override;
    std::optional<std::string> NewGroup(QWidget* parent) override;
    int SetUserGroup(QWidget* parent, CEditorData& data) override;
    int ScreenCopy(QWidget* parent, const std::string& group, const std::string& screen) override;
    int ScreenDelete(QWidget* parent, const std::string& group, const std::string& screen) override;
    CRestoreResult ConfigBackup(QWidget* parent, bool restore) override;
    // Has three outcomes: no value when the user cancels, an empty path when drive A is not set,
    // and otherwise the archive's path. Pass the empty path on to Zip or Unzip, which answer it
    // with kZipCannotOpen.
    std::optional<std::filesystem::path> ZipTarget(QWidget* parent, bool restore) override;
    int Zip(const std::filesystem::path& archive, SZipRefusal& refusal) override;
    int Unzip(const std::filesystem::path& archive, SZipRefusal& refusal) override;
    int KeySheet(QWidget* parent, CKelvoKey& key, bool startFunction) override;

private:
    // Not owned; the editor must outlive this object.
    CEditorHost& m_editor;
};
