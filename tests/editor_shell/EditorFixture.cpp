/*
 * Runs the real editor inside a test, on a sample configuration in a temporary folder, with
 * everything that would wait for a user replaced. SetUp writes the sample and registers the key
 * control; StartEditor then creates the application and hands it fake dialogs and a recording
 * launcher. Tests queue answers or set hooks on the fakes before they send a command, then drive
 * the view with mouse events. TearDown takes it all down in the opposite order.
 */
#include "tests/editor_shell/EditorFixture.h"

#include <chrono>

#include <QMouseEvent>
#include <QPrinter>
#include <QTest>

#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "platform/ConfigZip.h"
#include "platform/FileSystem.h"
#include "tests/support/CChildProcess.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Answers come from the front of the list, one for each call. An empty list acts like a user who
// cancels.
std::optional<fs::path> CFakeDialogs::ChooseOpenFile(QWidget*, const fs::path&) {
    if (openFiles.empty()) {
        return std::nullopt;
    }
    fs::path file = openFiles.front();
    openFiles.erase(openFiles.begin());
    return file;
}

std::optional<fs::path> CFakeDialogs::ChooseSaveFile(QWidget*, const fs::path&, const std::string&) {
    if (saveFiles.empty()) {
        return std::nullopt;
    }
    fs::path file = saveFiles.front();
    saveFiles.erase(saveFiles.begin());
    return file;
}

// Output goes to a PDF file at printTo, so no real printer is needed; an empty path means the
// choice was cancelled.
bool CFakeDialogs::ChoosePrinter(QWidget*, QPrinter& printer) {
    if (printTo.empty()) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printTo.string()));
    return true;
}

int CFakeDialogs::Unzip(const fs::path& archive, SZipRefusal& refusal) {
    return UnzipConfig(archive, false, &refusal);
}

// Counts every sheet, with or without a hook. Without one the sheet is accepted and the key left
// as it is.
int CFakeDialogs::KeySheet(QWidget*, CKelvoKey& key, bool startFunction) {
    ++keySheets;
    return keySheet ? keySheet(key, startFunction) : IDOK;
}

// The real sheets win over the hook. With neither, the sheet counts as cancelled.
int CFakeDialogs::CardSheet(QWidget* parent, uint32_t command, const CCardSheetRequest& request) {
    if (realCardSheets) {
        return CEditorDialogs::CardSheet(parent, command, request);
    }
    return cardSheet ? cardSheet(command, *request.workMap) : IDCANCEL;
}

// Shares the cardSheet hook with the other card dialogs; the number passed tells the hook which
// one was asked for. Without a hook the real dialog runs.
int CFakeDialogs::AdvancedSetup(QWidget* parent, CQelMap& map, CHintInfo* setupHints) {
    return cardSheet ? cardSheet(32825, map) : CEditorDialogs::AdvancedSetup(parent, map, setupHints);
}

int CFakeDialogs::CardCage(QWidget* parent, CQelMap& map, const CCardCageServices& services) {
    return cardSheet && !realCardCage ? cardSheet(32775, map)
                                      : CEditorDialogs::CardCage(parent, map, services);
}

void CEditorFixture::SetUp() {
    // The root has to be in force before the sample is written and the control registered.
    m_guard.emplace(m_root.Path());
    m_scope.emplace(m_boxes);
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(m_root.Path(), error)) << error;
    RegisterControl();
}

void CEditorFixture::TearDown() {
    if (m_app) {
        // Closing asks nothing more: every screen is taken as unchanged.
        for (CKelvowinDoc* doc : m_app->Frame().Documents()) {
            doc->SetModifiedFlag(false);
        }
        // The application goes first, while the message box scope and the root it runs on are
        // still in place.
        m_app.reset();
    }
    m_scope.reset();
    m_guard.reset();
}

void CEditorFixture::RegisterControl() {
    RegisterKeyControl(m_root.Path());
}

void RegisterKeyControl(const fs::path& root) {
    CChildProcess regctl(VEXL_REGCTL,
                         {"--root", root.string(), fs::canonical(VEXL_LUMOX12_LIBRARY).string()});
    // A helper that does not finish in 30 seconds gives no exit code; -1 stands for that, so a
    // timeout fails like any other error.
    ASSERT_EQ(regctl.WaitForExit(30s).value_or(-1), 0);
}

// Returns the number of keys, or 0 if the screen cannot be read or written or has fewer than
// three. The second key is the one changed, so there are intact keys on both sides of it.
size_t GiveKeyAMissingControl(const fs::path& screen) {
    CScreenFile file;
    if (!file.LoadFile(screen) || file.Keys().size() < 3) {
        return 0;
    }
    file.Keys()[1]->m_strKeyTextE = "NOSUCH.Control.1";
    return file.SaveFile(screen) ? file.Keys().size() : 0;
}

bool CEditorFixture::StartEditor(const std::string& commandLine) {
    m_app = std::make_unique<CKelvowinApp>();
    auto dialogs = std::make_unique<CFakeDialogs>();
    // The plain pointers are taken before ownership moves to the application. They serve the tests
    // and are valid only while the application keeps these objects.
    m_dialogs = dialogs.get();
    m_app->SetDialogs(std::move(dialogs));
    auto launcher = std::make_unique<CRecordingLauncher>();
    m_launcher = launcher.get();
    m_app->SetLauncher(std::move(launcher));
    if (!m_app->InitInstance(true, commandLine)) {
        return false;
    }
    m_app->CloseSplash();
    return true;
}

fs::path CEditorFixture::SampleScreenPath(const std::string& screen) const {
    return ResolveCaseInsensitive(ResolveCaseInsensitive(m_root.Path(), "GROUPS") / std::string(kSampleGroup),
                                  screen + ".scn");
}

CKelvowinDoc* CEditorFixture::OpenSampleScreen(const std::string& screen) {
    // The answer must be waiting before the command asks for a file.
    m_dialogs->openFiles.push_back(SampleScreenPath(screen));
    m_app->Frame().OnCommand(57601);
    return m_app->Frame().ActiveDocument();
}

void CEditorFixture::Press(CKelvowinView& view, QPoint p, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(&view, Qt::LeftButton, modifiers, p);
}

void CEditorFixture::Move(CKelvowinView& view, QPoint p) {
    // Sent with no button held, even in the middle of a drag, so the view has to remember the
    // press itself.
    QMouseEvent move(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

void CEditorFixture::Release(CKelvowinView& view, QPoint p) {
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, p);
}

void CEditorFixture::Drag(CKelvowinView& view, QPoint from, QPoint to) {
    Move(view, from);
    Press(view, from);
    // A stop halfway makes the view track more than one move, as with a real drag.
    Move(view, (from + to) / 2);
    Move(view, to);
    Release(view, to);
}

void CEditorFixture::DoubleClick(CKelvowinView& view, QPoint p) {
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, p);
}

// Paths are relative to the folder, so snapshots can be compared as maps. Only regular files are
// listed; an empty folder leaves no trace.
std::map<std::string, std::vector<uint8_t>> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::vector<uint8_t> bytes;
            ReadWholeFile(entry.path(), bytes);
            files[fs::relative(entry.path(), folder).string()] = std::move(bytes);
        }
    }
    return files;
}
