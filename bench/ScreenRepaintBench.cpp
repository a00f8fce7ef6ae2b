// The position program's screen drawing, offscreen: a generated screen of
// 100 mixed keys bound to the sample's cards.
// - BM_ScreenRepaint: the view's picture drawn whole (background and every
//   key) and copied to the window, as after the screen is shown, resized or
//   the palette changes; target under 4 ms.
// - BM_ScreenRepaintListKeys: the same with every tenth key a list, edit or
//   browser key (their controls drawn over the picture, lists holding ten
//   rows, browsers a page); target under 4 ms.
// - BM_KeyStatusChange: a handler shows a new state on one key (redrawn on
//   the picture, its area asked to be shown again), as card status does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QImage>

#include "bench/OffscreenBenchMain.h"
#include "model/FunctionFactory.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/keys/CBrowserKeyView.h"
#include "runtime/ui/keys/CListControlKey.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

constexpr int kKeys = 100;
constexpr const char* kGroup = "BENCH";
// Ten rows of ten keys, as the generator lays them out.
const QSize kViewSize(1120, 1020);

// The list, edit and browser key types the list screen mixes in.
constexpr uint16_t kListTypes[] = {6, 31, 70, 74, 82, 101, 118, 154, 156};

// Every tenth key of the screen file becomes a list, edit or browser key
// (each kind at least once): a screen holds a few such large keys.
bool MakeListKeys(const std::filesystem::path& file) {
    CScreenFile screen;
    if (!screen.LoadFile(file)) {
        return false;
    }
    size_t next = 0;
    for (size_t i = 0; i < screen.Keys().size(); i += 10) {
        CKelvoKey& key = *screen.Keys()[i];
        key.m_wFunctionTypeId = kListTypes[next++ % std::size(kListTypes)];
        key.SetFunction(CreateFunctionObject(key.m_wFunctionTypeId));
    }
    return screen.SaveFile(file);
}

// What list and browser keys show once the position runs: ten rows, a page.
void FillListKeys(CKelvoNTDoc& doc, const std::filesystem::path& page) {
    for (const auto& runtimeKey : doc.Keys()) {
        CScreenKey* view = CKelvoNTDoc::KeyView(*runtimeKey);
        if (auto* list = dynamic_cast<CListControlKey*>(view)) {
            for (int row = 0; row < 10; ++row) {
                list->InsertItem(row, "Unit " + std::to_string(row), 0);
            }
        } else if (auto* browser = dynamic_cast<CBrowserKeyView*>(view)) {
            browser->Navigate(page.string());
        }
    }
}

// The generated screen opened in a view that is set up and shown once.
class CScreenFixture {
public:
    explicit CScreenFixture(bool listKeys = false) {
        std::string error;
        if (!WriteGeneratedRoot(m_dir / "root", kGroup, 1, kKeys, error)) {
            m_error = "cannot write the screen: " + error;
            return;
        }
        const auto file = SampleGroupsFolder(m_dir / "root") / kGroup / "S000.SCN";
        if (listKeys && !MakeListKeys(file)) {
            m_error = "cannot write the list keys";
            return;
        }
        if (!m_doc.OnOpenDocument(file, kViewSize)) {
            m_error = "cannot open the screen";
            return;
        }
        m_view.resize(kViewSize);
        m_doc.SetUpKeys(m_view);
        if (listKeys) {
            const auto page = m_dir / "page.html";
            std::ofstream(page) << "<h3>Site 12</h3><p>Gate code 4711, north entrance.</p>";
            FillListKeys(m_doc, page);
        }
        m_view.EnsurePicture();
    }

    const std::string& Error() const { return m_error; }
    CKelvoNTDoc& Doc() { return m_doc; }
    CKelvoNTView& View() { return m_view; }

private:
    CTempDir m_dir;
    std::string m_error;
    CKelvoNTDoc m_doc;
    CKelvoNTView m_view{m_doc};
};

void RepaintScreen(benchmark::State& state, bool listKeys) {
    CScreenFixture screen(listKeys);
    if (!screen.Error().empty()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    QImage window(kViewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        screen.View().Invalidate();
        screen.View().render(&window);
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["keys"] = static_cast<double>(screen.Doc().Keys().size());
    state.counters["target_ms"] = 4;
}

void BM_ScreenRepaint(benchmark::State& state) {
    RepaintScreen(state, false);
}

void BM_ScreenRepaintListKeys(benchmark::State& state) {
    RepaintScreen(state, true);
}

void BM_KeyStatusChange(benchmark::State& state) {
    CScreenFixture screen;
    if (!screen.Error().empty()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    // A latching or momentary key in the middle of the screen.
    CScreenKey* key = nullptr;
    for (const auto& runtimeKey : screen.Doc().Keys()) {
        CScreenKey* view = CKelvoNTDoc::KeyView(*runtimeKey);
        if (view->BehaviourKind() == CScreenKey::KindLatching ||
            view->BehaviourKind() == CScreenKey::KindMomentary) {
            key = view;
            break;
        }
    }
    if (key == nullptr) {
        state.SkipWithError("no button key on the screen");
        return;
    }
    const int rendersBefore = screen.View().RenderCount();
    int on = 0;
    for (auto _ : state) {
        on ^= 1;
        key->SetState(on, nullptr, 1);
    }
    if (screen.View().RenderCount() != rendersBefore) {
        state.SkipWithError("a status change drew the whole picture");
    }
}

}  // namespace

BENCHMARK(BM_ScreenRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenRepaintListKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyStatusChange)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
