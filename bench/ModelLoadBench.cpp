// Loading a position's configuration: the system map and a screen group of
// 100 screens of 80 mixed keys, through the model's loaders, against reading
// the same files' bytes raw. The group is written once, by the same code as
// the sample configuration, into a temporary root.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/screens/CScreenFile.h"
#include "model/sysmap/CQelMap.h"
#include "tools/SampleConfig.h"

namespace {

// Four timed functions share one generated set of files, which Group() builds on its first call
// and keeps until the program ends. Each function calls Group() ahead of its timing loop, so
// writing the files stays out of the figures. The full load and the raw read cover the same files
// and both report bytes per second from m_bytes, which makes their rates comparable. A loader that
// fails ends its benchmark with an error instead of a time.
constexpr int kScreens = 100;
constexpr int kKeysPerScreen = 80;
constexpr const char* kGroup = "BENCH";

// The generated root, removed when the program ends.
class CGeneratedGroup {
public:
    CGeneratedGroup() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexl-load-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real directory name
        // only after this call and m_root has to be set afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_root = pattern;
        std::string error;
        if (!WriteGeneratedRoot(m_root, kGroup, kScreens, kKeysPerScreen, error)) {
            std::fprintf(stderr, "cannot write the group: %s\n", error.c_str());
            std::exit(1);
        }
        m_systemMap = SampleGroupsFolder(m_root) / "QELMAP.DAT";
        for (const auto& entry : std::filesystem::directory_iterator(SampleGroupsFolder(m_root) / kGroup)) {
            m_screens.push_back(entry.path());
            m_bytes += static_cast<int64_t>(entry.file_size());
        }
        // Directory iteration has no defined order; sorting gives every run the same loading
        // order.
        std::sort(m_screens.begin(), m_screens.end());
        // The system map counts too, because both benchmarks that report bytes read it along with
        // the screens.
        m_bytes += static_cast<int64_t>(std::filesystem::file_size(m_systemMap));
    }
    ~CGeneratedGroup() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, so the destructor does not
        // throw for it.
        std::filesystem::remove_all(m_root, ec);
    }
    // A copy would share m_root, and the first one destroyed would delete the files under the
    // other.
    CGeneratedGroup(const CGeneratedGroup&) = delete;
    CGeneratedGroup& operator=(const CGeneratedGroup&) = delete;

    std::filesystem::path m_root;
    std::filesystem::path m_systemMap;
    std::vector<std::filesystem::path> m_screens;
    int64_t m_bytes = 0;
};

const CGeneratedGroup& Group() {
    static const CGeneratedGroup group;
    return group;
}

// Reads a whole file with plain system calls; the byte count.
size_t ReadRaw(const std::filesystem::path& path, std::vector<char>& buffer) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    size_t total = 0;
    for (;;) {
        // At least 65536 bytes are free before each read. With an empty buffer and a file of
        // 100000 bytes, the reads can give 65536, then 34464, then 0 at the end of the file, by
        // which time the buffer has grown to 165536. It never shrinks, so a caller that passes it
        // again for files no larger pays for no further growth.
        if (buffer.size() < total + 65536) {
            buffer.resize(total + 65536);
        }
        const ssize_t got = read(fd, buffer.data() + total, buffer.size() - total);
        // Zero is the end of the file; a read error stops the loop the same way, and the bytes
        // counted so far are returned.
        if (got <= 0) {
            break;
        }
        total += static_cast<size_t>(got);
    }
    close(fd);
    return total;
}

// Loads every screen of the group; false when one does not load.
bool LoadScreens(const CGeneratedGroup& group, std::vector<std::unique_ptr<CScreenFile>>& screens) {
    screens.reserve(group.m_screens.size());
    for (const auto& path : group.m_screens) {
        auto screen = std::make_unique<CScreenFile>();
        if (!screen->LoadFile(path)) {
            // The screens loaded before the failure stay in the vector, which the caller owns.
            return false;
        }
        screens.push_back(std::move(screen));
    }
    return true;
}

}  // namespace

static void BM_LoadSystemMapAndGroup(benchmark::State& state) {
    const CGeneratedGroup& group = Group();
    size_t keys = 0;
    for (auto _ : state) {
        // The map and the screens are local to the loop body, so each iteration starts from empty
        // objects and its time includes destroying them.
        CQelMap map;
        if (!map.Load(group.m_systemMap)) {
            state.SkipWithError("system map did not load");
            return;
        }
        std::vector<std::unique_ptr<CScreenFile>> screens;
        if (!LoadScreens(group, screens)) {
            state.SkipWithError("a screen did not load");
            return;
        }
        // Reset in each iteration, so the counter gives the keys of one load and not a sum over
        // all iterations.
        keys = 0;
        for (const auto& screen : screens) {
            keys += screen->Keys().size();
        }
        benchmark::DoNotOptimize(screens.data());
    }
    state.SetBytesProcessed(state.iterations() * group.m_bytes);
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_LoadSystemMapAndGroup)->Unit(benchmark::kMillisecond);

// The two parts of the load on their own.
static void BM_LoadSystemMap(benchmark::State& state) {
    const CGeneratedGroup& group = Group();
    for (auto _ : state) {
        CQelMap map;
        if (!map.Load(group.m_systemMap)) {
            state.SkipWithError("system map did not load");
            return;
        }
        benchmark::DoNotOptimize(&map);
    }
}
BENCHMARK(BM_LoadSystemMap)->Unit(benchmark::kMicrosecond);

static void BM_LoadGroupScreens(benchmark::State& state) {
    const CGeneratedGroup& group = Group();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CScreenFile>> screens;
        if (!LoadScreens(group, screens)) {
            state.SkipWithError("a screen did not load");
            return;
        }
        benchmark::DoNotOptimize(screens.data());
    }
}
BENCHMARK(BM_LoadGroupScreens)->Unit(benchmark::kMillisecond);

static void BM_ReadSameBytesRaw(benchmark::State& state) {
    const CGeneratedGroup& group = Group();
    // Shared by all files and iterations; each ReadRaw overwrites it from the start, so the growth
    // happens early on and later passes are mostly system calls and copying.
    std::vector<char> buffer;
    for (auto _ : state) {
        size_t total = ReadRaw(group.m_systemMap, buffer);
        for (const auto& path : group.m_screens) {
            total += ReadRaw(path, buffer);
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * group.m_bytes);
}
BENCHMARK(BM_ReadSameBytesRaw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
