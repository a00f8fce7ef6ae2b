// The restore of a configuration archive (a backup brought back, or the
// archive another position sends): an archive of N one-kilobyte screens in
// groups of 256, restored over a groups folder that already holds them (as a
// restore of the same configuration does) or into an empty one. N runs from
// a configuration's few hundred files to the most an archive may hold.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"

namespace {

namespace fs = std::filesystem;

fs::path MakeBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vexl-configzip-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

void BM_RestoreArchive(benchmark::State& state) {
    const fs::path folder = MakeBenchFolder();
    const fs::path root = folder / "root";
    const fs::path groups = root / "GROUPS";
    const auto members = static_cast<size_t>(state.range(0));
    const std::string screen(1024, 's');
    for (size_t i = 0; i < members; ++i) {
        const fs::path path = groups / ("G" + std::to_string(i / 256)) / ("S" + std::to_string(i) + ".SCN");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << screen;
    }
    const fs::path previousRoot = CRootFolder::Get();
    CRootFolder::Set(root);
    const fs::path archive = folder / "PgmFiles.zip";
    if (ZipConfig(archive) != kZipOk) {
        state.SkipWithError("zip failed");
    }
    for (auto _ : state) {
        if (state.range(1) != 0) {
            state.PauseTiming();
            fs::remove_all(groups);
            state.ResumeTiming();
        }
        if (UnzipConfig(archive, false) != kZipOk) {
            state.SkipWithError("restore failed");
            break;
        }
    }
    state.counters["members"] = static_cast<double>(members);
    CRootFolder::Set(previousRoot);
    fs::remove_all(folder);
}
// Second argument 1: the groups folder is gone before each restore, so every
// name the archive holds is new.
BENCHMARK(BM_RestoreArchive)
    ->ArgsProduct({{300, 2000, kZipMaxMembers}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
