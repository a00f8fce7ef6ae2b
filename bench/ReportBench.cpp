// "All of the above" on the sample configuration, and the card cage
// assignment printed to a PDF file: each is to take under 1 s.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>

#include "bench/OffscreenBenchMain.h"
#include "editor/shell/reports/CCardCagePrintDialog.h"
#include "editor/shell/reports/CReportWriter.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

// The sample root with its system map loaded.
class CSampleRoot {
public:
    // Failures are kept as text in m_error, not thrown, so a caller has to test Error() before
    // using Map(). If writing fails, the constructor returns early with Groups() still empty and
    // the map not loaded.
    CSampleRoot() {
        std::string error;
        if (!WriteSampleRoot(m_dir.Path(), error)) {
            m_error = "cannot write the sample root: " + error;
            return;
        }
        CRootFolder::Set(m_dir.Path());
        m_groups = SampleGroupsFolder(m_dir.Path());
        if (!m_map.Load(m_groups / "QELMAP.DAT")) {
            m_error = "cannot read the sample system map";
        }
    }
    const std::string& Error() const { return m_error; }
    const CQelMap& Map() const { return m_map; }
    const fs::path& Groups() const { return m_groups; }
    const fs::path& Path() const { return m_dir.Path(); }

private:
    // Declared first, so it is destroyed last and outlives the map and the paths taken from it.
    CTempDir m_dir;
    CQelMap m_map;
    fs::path m_groups;
    std::string m_error;
};

void BM_AllReports(benchmark::State& state) {
    // Made before the sample root, so the scripted host is in place while the root is written and
    // loaded, and is released after it.
    const CMessageBox::Scope scope(std::make_shared<CScriptedMessageBoxHost>());
    const CSampleRoot root;
    if (!root.Error().empty()) {
        state.SkipWithError(root.Error().c_str());
        return;
    }
    for (auto _ : state) {
        // The writer is built anew in each pass, so its construction counts in the time; loading
        // the map does not.
        CReportWriter writer(root.Map(), root.Groups(), "SAMPLE", "SAMPLE", "JOHN");
        benchmark::DoNotOptimize(writer.WriteAllReports());
    }
}
BENCHMARK(BM_AllReports)->Unit(benchmark::kMillisecond);

void BM_PrintCardCageToPdf(benchmark::State& state) {
    const CMessageBox::Scope scope(std::make_shared<CScriptedMessageBoxHost>());
    const CSampleRoot root;
    if (!root.Error().empty()) {
        state.SkipWithError(root.Error().c_str());
        return;
    }
    // One path serves every pass, so the PDFs do not pile up in the sample's temporary folder.
    const QString pdf = QString::fromStdString((root.Path() / "cage.pdf").string());
    for (auto _ : state) {
        CCardCagePrintDialog dialog;
        // A plain pointer to the map that root owns; root is declared outside the loop and so
        // outlives each dialog. Map and printer settings go in before the print call.
        dialog.m_pCardMap = &root.Map();
        dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.Printer().setOutputFileName(pdf);
        benchmark::DoNotOptimize(dialog.PrintCardCageAssignment());
    }
}
BENCHMARK(BM_PrintCardCageToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
