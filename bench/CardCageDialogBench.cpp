// Opening the card cage assignment dialog offscreen on a large system map
// (16 cages of 16 cards, 1,000 ANI entries a list): the working copy the
// command makes, the dialog built and its list filled and drawn once.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>
#include <QImage>

#include "bench/FullSystemMap.h"
#include "bench/OffscreenBenchMain.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/cage/CCardCageListBox.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"

namespace {

void BM_OpenCardCageDialog(benchmark::State& state) {
    CEditorData data;
    FillFullSystemMap(data.m_map);
    CEditorDialogs dialogs;
    QImage image(900, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        CQelMap working;
        working.CopyFrom(data.m_map);
        CCardCageDialog dialog(working, CCardCageServices{&dialogs, nullptr, nullptr, nullptr}, nullptr);
        dialog.resize(image.size());
        dialog.show();
        dialog.render(&image);
        benchmark::DoNotOptimize(dialog.List()->count());
    }
}
BENCHMARK(BM_OpenCardCageDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
