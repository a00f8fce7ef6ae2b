// The backup and restore of a configuration archive (a backup brought back,
// or the archive another position sends).
//
// BM_RestoreArchive: an archive of N one-kilobyte screens in groups of 256,
// restored over a groups folder that already holds them (as a restore of the
// same configuration does) or into an empty one. N runs from a
// configuration's few hundred files to the most an archive may hold.
//
// BM_BackupGroup and BM_RestoreGroup: a root written as the position
// program's own benchmarks write it (the sample's system map and a group of
// N screens of 10 mixed keys each), backed up through ZipConfig, and that
// backup restored through UnzipConfig over the same names or into an empty
// groups folder. N = 10,000 is the largest group the position program is
// measured to open.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "tools/SampleConfig.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBenchKeysPerScreen = 10;

fs::path MakeBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vexl-configzip-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// A bench folder with a root in it, the root set for the configuration
// archive while the object lives.
class CBenchRoot {
public:
    CBenchRoot() : m_folder(MakeBenchFolder()), m_previous(CRootFolder::Get()) { CRootFolder::Set(Root()); }
    ~CBenchRoot() {
        CRootFolder::Set(m_previous);
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    CBenchRoot(const CBenchRoot&) = delete;
    CBenchRoot& operator=(const CBenchRoot&) = delete;

    fs::path Root() const { return m_folder / "root"; }
    // The groups folder as the restore finds it (a restore into none makes
    // it under the name the root maps to).
    fs::path Groups() const { return CRootFolder::Map("c:\\vexl\\groups").value_or(Root() / "GROUPS"); }
    fs::path Archive() const { return m_folder / "PgmFiles.zip"; }

    // The group of `screens` screens as the position's benchmarks make it.
    bool WriteGroup(int screens, benchmark::State& state) const {
        std::string error;
        if (!WriteGeneratedRoot(Root(), "BENCH", screens, kBenchKeysPerScreen, error)) {
            state.SkipWithError(("cannot write the group: " + error).c_str());
            return false;
        }
        return true;
    }

    void Count(benchmark::State& state) const {
        uint64_t files = 0;
        uint64_t bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(Groups())) {
            if (entry.is_regular_file()) {
                ++files;
                bytes += entry.file_size();
            }
        }
        state.counters["files"] = static_cast<double>(files);
        state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
        std::error_code ec;
        state.counters["archive_MB"] = static_cast<double>(fs::file_size(Archive(), ec)) / (1 << 20);
    }

private:
    fs::path m_folder;
    fs::path m_previous;
};

// Restores the archive each iteration; with `empty` the groups folder is
// gone before each, so every name the archive holds is new.
void RestoreEach(benchmark::State& state, const CBenchRoot& root, bool empty) {
    for (auto _ : state) {
        if (empty) {
            state.PauseTiming();
            fs::remove_all(root.Groups());
            state.ResumeTiming();
        }
        if (UnzipConfig(root.Archive(), false) != kZipOk) {
            state.SkipWithError("restore failed");
            break;
        }
    }
}

void BM_RestoreArchive(benchmark::State& state) {
    const CBenchRoot root;
    const auto members = static_cast<size_t>(state.range(0));
    const std::string screen(1024, 's');
    const fs::path groups = root.Root() / "GROUPS";
    for (size_t i = 0; i < members; ++i) {
        const fs::path path = groups / ("G" + std::to_string(i / 256)) / ("S" + std::to_string(i) + ".SCN");
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << screen;
    }
    if (ZipConfig(root.Archive()) != kZipOk) {
        state.SkipWithError("zip failed");
        return;
    }
    RestoreEach(state, root, state.range(1) != 0);
    state.counters["members"] = static_cast<double>(members);
}
// Second argument 1: the groups folder is gone before each restore.
BENCHMARK(BM_RestoreArchive)
    ->ArgsProduct({{300, 2000, 10000, kZipMaxMembers}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_BackupGroup(benchmark::State& state) {
    const CBenchRoot root;
    if (!root.WriteGroup(static_cast<int>(state.range(0)), state)) {
        return;
    }
    for (auto _ : state) {
        if (ZipConfig(root.Archive()) != kZipOk) {
            state.SkipWithError("backup failed");
            break;
        }
    }
    root.Count(state);
}
BENCHMARK(BM_BackupGroup)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RestoreGroup(benchmark::State& state) {
    const CBenchRoot root;
    if (!root.WriteGroup(static_cast<int>(state.range(0)), state)) {
        return;
    }
    if (ZipConfig(root.Archive()) != kZipOk) {
        state.SkipWithError("backup failed");
        return;
    }
    RestoreEach(state, root, state.range(1) != 0);
    root.Count(state);
}
// Second argument 1: the groups folder is gone before each restore.
BENCHMARK(BM_RestoreGroup)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
