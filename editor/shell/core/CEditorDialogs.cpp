/*
 * Answers the editor's requests for files, colours, printers and card sheets by running modal
 * dialogs and turning their outcome into an optional value, a bool, or IDOK and IDCANCEL. The
 * screen choosers work out a start folder and then call the virtual file choosers, so a subclass
 * that replaces only those also changes how screens are opened and saved. Card requests pick their
 * sheet by command id. Several other requests show nothing and return a fixed answer.
 */
#include "editor/shell/core/CEditorDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "drawing/ColorRef.h"
#include "editor/pages/advanced/CAdvancedSetupSheet.h"
#include "editor/pages/cards/CAudioDistSetupSheet.h"
#include "editor/pages/cards/CPositionSetupSheet.h"
#include "editor/pages/cards/CQplSetupSheet.h"
#include "editor/pages/cards/CQtiSetupSheet.h"
#include "editor/pages/cards/CTrTelSetupSheet.h"
#include "editor/pages/cards/CTrcEfjSetupSheet.h"
#include "editor/pages/cards/CTrcSetupSheet.h"
#include "editor/pages/cards/CTriEfjSetupSheet.h"
#include "editor/pages/cards/CTriSetupSheet.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "model/hints/CHintInfo.h"
#include "platform/CMessageBoxHost.h"
#include "widgets/ParentedDialog.h"

namespace fs = std::filesystem;

namespace {

const QString kScreenFilter = QStringLiteral("VEXL Files (*.scn)");

// Runs a card sheet modally; IDOK when it ended with OK.
template <class TSheet, class... TArgs>
int RunSheet(TArgs&&... args) {
    // The sheet is a local, so it is destroyed before the caller sees the result. Forwarding hands
    // the map and the request to the constructor as references.
    CParentedDialog<TSheet> sheet(std::forward<TArgs>(args)...);
    return sheet.Exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

}  // namespace

// Constructor and destructor are defined here, where QPrinter is complete, because the header only
// declares it and m_printer has to be able to delete it.
CEditorDialogs::CEditorDialogs() = default;

CEditorDialogs::~CEditorDialogs() = default;

QPrinter& CEditorDialogs::Printer() {
    if (!m_printer) {
        // Created only once, so callers share one printer and its settings. The reference stays
        // valid as long as this object lives.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

std::optional<fs::path> CEditorDialogs::ChooseOpenFile(QWidget* parent, const fs::path& folder) {
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"),
                                                      QString::fromStdString(folder.string()), kScreenFilter);
    // Qt reports Cancel as an empty name.
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return fs::path(file.toStdString());
}

std::optional<fs::path> CEditorDialogs::ChooseSaveFile(QWidget* parent, const fs::path& folder,
                                                       const std::string& name) {
    // With an empty name, folder / name is the folder with a trailing separator, so the dialog
    // starts there without suggesting a file.
    const QString file = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Save As"), QString::fromStdString((folder / name).string()), kScreenFilter);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return fs::path(file.toStdString());
}

std::optional<uint32_t> CEditorDialogs::ChooseColour(QWidget* parent, uint32_t initial) {
    const QColor colour = QColorDialog::getColor(ColorRefToQColor(initial), parent);
    // An invalid colour means Cancel. It needs its own answer, because 0 is a real colour value
    // (black) and could not stand for "none".
    if (!colour.isValid()) {
        return std::nullopt;
    }
    return QColorToColorRef(colour);
}

bool CEditorDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer) {
    // The dialog works on the caller's own printer, so accepted settings are there for the print
    // job that follows.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CEditorDialogs::PageSetup(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<CEditorDialogs::CScreenChoice> CEditorDialogs::ScreenOpen(QWidget* parent,
                                                                        const std::string& group,
                                                                        const std::string&) {
    fs::path folder = GroupsFolder();
    // Without a group the chooser starts in the groups folder itself.
    if (!group.empty()) {
        folder /= group;
    }
    const std::optional<fs::path> file = ChooseOpenFile(parent, folder);
    if (!file) {
        return std::nullopt;
    }
    // The group comes from the chosen file, not from the argument, because the user may have
    // browsed to another folder.
    return CScreenChoice{GetGroupOfPath(*file), *file};
}

std::optional<CEditorDialogs::CScreenChoice> CEditorDialogs::ScreenSaveAs(QWidget* parent,
                                                                          const std::string& group,
                                                                          const std::string& screen) {
    fs::path folder = GroupsFolder();
    if (!group.empty()) {
        folder /= group;
    }
    // An empty screen name stays empty; adding the suffix to it would suggest a file called
    // ".scn".
    const std::optional<fs::path> file =
        ChooseSaveFile(parent, folder, screen.empty() ? "" : screen + ".scn");
    if (!file) {
        return std::nullopt;
    }
    fs::path path = *file;
    // "MAIN" becomes "MAIN.scn", while a name that already has an extension is kept as typed.
    if (path.extension().empty()) {
        path += ".scn";
    }
    return CScreenChoice{GetGroupOfPath(path), path};
}

std::optional<std::string> CEditorDialogs::NewGroup(QWidget*) {
    return std::nullopt;
}

int CEditorDialogs::SetUserGroup(QWidget*, CEditorData&) {
    return IDCANCEL;
}

int CEditorDialogs::ScreenCopy(QWidget*, const std::string&, const std::string&) {
    return IDCANCEL;
}

int CEditorDialogs::ScreenDelete(QWidget*, const std::string&, const std::string&) {
    return IDCANCEL;
}

CEditorDialogs::CRestoreResult CEditorDialogs::ConfigBackup(QWidget*, bool) {
    // Both flags stay false: nothing was started, so nothing finished.
    return {};
}

std::optional<fs::path> CEditorDialogs::ZipTarget(QWidget*, bool) {
    return std::nullopt;
}

int CEditorDialogs::Zip(const fs::path&, SZipRefusal&) {
    // Any result but 0 counts as a failure; the refusal is left as the caller passed it.
    return 1;
}

int CEditorDialogs::Unzip(const fs::path&, SZipRefusal&) {
    return 1;
}

int CEditorDialogs::KeySheet(QWidget*, CKelvoKey&, bool) {
    return IDOK;
}

int CEditorDialogs::CardSheet(QWidget* parent, uint32_t command, const CCardSheetRequest& request) {
    // Has to come before the next statement, which may dereference workMap.
    if (request.workMap == nullptr) {
        return IDCANCEL;
    }
    // Without a separate editor map the working map serves as both, so the sheets get a valid
    // reference either way.
    CQelMap& editorMap = request.editorMap != nullptr ? *request.editorMap : *request.workMap;
    switch (command) {
        case kCmdPositionSetup:
            return RunSheet<CPositionSetupSheet>(parent, editorMap, request);
        case kCmdTrcSetup:
            return RunSheet<CTrcSetupSheet>(parent, editorMap, request);
        case kCmdTriSetup:
            return RunSheet<CTriSetupSheet>(parent, editorMap, request);
        case kCmdAudioDistSetup:
            return RunSheet<CAudioDistSetupSheet>(parent, editorMap, request);
        case kCmdTrTelSetup:
            // This sheet takes its title as an extra first argument; the others start with the
            // parent.
            return RunSheet<CTrTelSetupSheet>(QStringLiteral("TR-TEL Setup"), parent, editorMap, request);
        case kCmdQplSetup:
            return RunSheet<CQplSetupSheet>(parent, editorMap, request);
        case kCmdQtiSetup:
            return RunSheet<CQtiSetupSheet>(parent, editorMap, request);
        case kCmdTriEfjSetup:
            return RunSheet<CTriEfjSetupSheet>(parent, editorMap, request);
        case kCmdTrcEfjSetup:
            return RunSheet<CTrcEfjSetupSheet>(parent, editorMap, request);
        default:
            // Other commands run no sheet. kCmdAdvancedSetup also ends here, since that sheet
            // takes a map instead of a card request and has its own method.
            return IDCANCEL;
    }
}

int CEditorDialogs::AdvancedSetup(QWidget* parent, CQelMap& map, CHintInfo* setupHints) {
    CParentedDialog<CAdvancedSetupSheet> sheet(parent, setupHints, SetupHintsPath());
    // The constructor is not given the map, so it must be set before Exec. The sheet keeps a
    // pointer to it while it runs, so the map has to outlive the call.
    sheet.Get()->SetWorkMap(&map);
    return sheet.Exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
