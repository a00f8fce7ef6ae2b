#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/CArchive.h"

// What the fuzz targets share: a scratch folder that stands as the root
// folder while the target runs (removed at exit), where each input is
// written as the file a loader reads, and a log that stays silent (every
// refused input would log a line).
class CFuzzScratch {
public:
    CFuzzScratch();
    ~CFuzzScratch();
    CFuzzScratch(const CFuzzScratch&) = delete;
    CFuzzScratch& operator=(const CFuzzScratch&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // Writes the bytes to a file below the root (folders made as needed)
    // and returns its path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::span<const uint8_t> bytes) const;

private:
    std::filesystem::path m_root;
};

// The one scratch folder of the running target, made on first use.
CFuzzScratch& FuzzScratch();

// The input as a span.
inline std::span<const uint8_t> FuzzInput(const uint8_t* data, size_t size) {
    return {data, size};
}

// What a save writes a load must read back as it was: stores the loaded
// object, loads the stored bytes into a fresh object and stores that again.
// A load that fails on bytes the program wrote itself, or a second store
// that differs from the first, stops the run.
// `serialize(object, archive)` stores or loads an object of T.
template <class T, class Serialize>
void CheckStoreRoundTrip(T& loaded, Serialize serialize) {
    CArchive first;
    serialize(loaded, first);
    T again;
    try {
        CArchive in(std::span<const uint8_t>(first.Buffer()));
        serialize(again, in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stored bytes do not load again: %s\n", e.what());
        std::abort();
    }
    CArchive second;
    serialize(again, second);
    if (first.Buffer() != second.Buffer()) {
        std::fprintf(stderr, "a second store differs from the first (%zu and %zu bytes)\n",
                     first.Buffer().size(), second.Buffer().size());
        std::abort();
    }
}
