// The editor's start-up data and a whole group of 100 screens of 30 keys
// each opened with their key button controls: the target is under 300 ms.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLibrary>

#include "bench/OffscreenBenchMain.h"
#include "control/Lumox12Exports.h"
#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreens = 100;
constexpr int kKeysPerScreen = 30;
constexpr const char* kGroup = "BENCH";

// A root with the generated group and the key button control registered.
class CGroupRoot {
public:
    // Nothing is thrown on failure: the reason is kept in m_error, and the benchmark must read
    // Error() before it uses the root.
    CGroupRoot() {
        std::string error;
        if (!WriteGeneratedRoot(m_dir.Path(), kGroup, kScreens, kKeysPerScreen, error)) {
            m_error = "cannot write the group: " + error;
            return;
        }
        // Set before the benchmark builds its group folder, which it derives from
        // CRootFolder::Get().
        CRootFolder::Set(m_dir.Path());
        QLibrary library(QStringLiteral(LUMOX12_LIBRARY));
        // resolve() loads the library if needed and gives null when the library or the symbol is
        // missing. The library stays loaded after the QLibrary object goes, since its destructor
        // does not unload it.
        auto registerServer = reinterpret_cast<DllRegisterServerFn>(library.resolve("DllRegisterServer"));
        if (registerServer == nullptr || registerServer() != 0) {
            m_error = "cannot register the key button control";
        }
    }
    const std::string& Error() const { return m_error; }

private:
    CTempDir m_dir;
    std::string m_error;
};

// Writing the root and registering the control happen once, before the timed loop, so an iteration
// covers only the editor's construction, its start-up and the opening of the screens.
void BM_EditorOpenGroup(benchmark::State& state) {
    CGroupRoot root;
    if (!root.Error().empty()) {
        state.SkipWithError(root.Error().c_str());
        return;
    }
    CMessageBox::Scope boxes(std::make_shared<CScriptedMessageBoxHost>());
    const fs::path folder = SampleGroupsFolder(CRootFolder::Get()) / kGroup;
    size_t keys = 0;
    for (auto _ : state) {
        auto app = std::make_unique<CKelvowinApp>();
        if (!app->InitInstance(true, "")) {
            state.SkipWithError("the editor did not start");
            return;
        }
        app->CloseSplash();
        // Reset in each iteration, so the counter reports one opening of the group and not the sum
        // of three.
        keys = 0;
        for (int i = 0; i < kScreens; ++i) {
            char name[16];
            // Three digits with leading zeros: i = 7 gives S007.SCN, and the last screen is
            // S099.SCN.
            std::snprintf(name, sizeof name, "S%03d.SCN", i);
            // A screen that gives no document adds no keys and does not stop the run; the keys
            // counter then falls short of 100 * 30 = 3,000.
            if (CKelvowinDoc* doc = app->OpenDocumentFile(folder / name)) {
                keys += doc->Keys().size();
            }
        }
        // The editor is destroyed here with the clock stopped; left to the end of the loop body,
        // its teardown would count as opening time.
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(keys);
}

}  // namespace

BENCHMARK(BM_EditorOpenGroup)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
