#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "platform/CMessageBox.h"
#include "platform/CProcessLauncher.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"

class CKelvowinDoc;
class CKelvowinView;

// The editor's dialogs answered by the test: each answer is a function the
// test sets; unset ones answer as the stand-ins do (Cancel), but the key
// sheet, which answers OK unchanged.
class CFakeDialogs : public CEditorDialogs {
public:
    std::optional<std::filesystem::path> ChooseOpenFile(QWidget*, const std::filesystem::path&) override;
    std::optional<std::filesystem::path> ChooseSaveFile(QWidget*, const std::filesystem::path&,
                                                        const std::string&) override;
    std::optional<uint32_t> ChooseColour(QWidget*, uint32_t) override { return colour; }
    // Prints to the PDF file printTo when one is named, else cancels.
    bool ChoosePrinter(QWidget*, QPrinter& printer) override;
    // The compressed backup's archive: zipTarget; the restore is the real one.
    std::optional<std::filesystem::path> ZipTarget(QWidget*, bool) override { return zipTarget; }
    int Unzip(const std::filesystem::path& archive, SZipRefusal& refusal) override;
    int KeySheet(QWidget*, CKelvoKey& key, bool startFunction) override;
    // A card sheet answers through cardSheet; with realCardSheets the real
    // sheet runs.
    int CardSheet(QWidget* parent, uint32_t command, const CCardSheetRequest& request) override;
    // The Advanced Setup sheet answers through cardSheet (as command 32825).
    int AdvancedSetup(QWidget*, CQelMap& map, CHintInfo* setupHints) override;
    // The card cage dialog answers through cardSheet when it is set, else
    // (or with realCardCage) the real dialog runs.
    int CardCage(QWidget* parent, CQelMap& map, const CCardCageServices& services) override;

    std::vector<std::filesystem::path> openFiles;  // taken in order
    std::vector<std::filesystem::path> saveFiles;  // taken in order
    std::optional<uint32_t> colour;
    std::filesystem::path printTo;
    std::optional<std::filesystem::path> zipTarget;
    std::function<int(CKelvoKey&, bool)> keySheet;
    std::function<int(uint32_t, CQelMap&)> cardSheet;
    bool realCardCage = false;
    bool realCardSheets = false;
    int keySheets = 0;
};

// Records the programs the editor starts, starting none.
class CRecordingLauncher : public CProcessLauncher {
public:
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string&) override {
        started.push_back(program);
        lastArguments = arguments;
        return succeed;
    }
    std::vector<std::filesystem::path> started;
    std::vector<std::string> lastArguments;
    bool succeed = true;
};

// A fresh root with the sample configuration and the key button control
// registered, and an editor started on it (no preview timer, splash closed),
// its questions answered by script.
class CEditorFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the key button control in the root's registry.
    void RegisterControl();
    // Starts the editor; false when start-up failed.
    bool StartEditor(const std::string& commandLine = {});
    // Opens a sample screen through File Open.
    CKelvowinDoc* OpenSampleScreen(const std::string& screen);
    std::filesystem::path SampleScreenPath(const std::string& screen) const;
    std::filesystem::path Root() const { return m_root.Path(); }

    // Mouse on the active view, in its coordinates.
    static void Press(CKelvowinView& view, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Move(CKelvowinView& view, QPoint p);
    static void Release(CKelvowinView& view, QPoint p);
    static void Drag(CKelvowinView& view, QPoint from, QPoint to);
    static void DoubleClick(CKelvowinView& view, QPoint p);

    CTempDir m_root;
    std::optional<CRootFolderGuard> m_guard;
    std::shared_ptr<CScriptedMessageBoxHost> m_boxes = MakeScriptedMessageBoxHost();
    std::optional<CMessageBox::Scope> m_scope;
    std::unique_ptr<CKelvowinApp> m_app;
    CFakeDialogs* m_dialogs = nullptr;
    CRecordingLauncher* m_launcher = nullptr;
};

// Registers the key button control in the registry of a root.
void RegisterKeyControl(const std::filesystem::path& root);
// Gives the second key of a screen file a control that cannot be made
// ("NOSUCH.Control.1"), so the editor drops that key on opening; the
// screen's key count, 0 when the file has fewer than 3 keys or cannot be
// read or written.
size_t GiveKeyAMissingControl(const std::filesystem::path& screen);

// Every file under a folder with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderBytes(const std::filesystem::path& folder);
