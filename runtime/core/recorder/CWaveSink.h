#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

// Where a WAV file's bytes go: a file opened for writing, written at its end
// and patched in place (the chunk sizes). A sink that fails takes nothing
// more than it could; the writer decides what to do about it.
class CWaveSink {
public:
    virtual ~CWaveSink() = default;
    // Appends the bytes; how many were written (fewer when the disk is
    // full or the file cannot be written).
    virtual size_t Append(std::span<const uint8_t> bytes) = 0;
    // Overwrites bytes already written, at `offset`; false when it failed.
    virtual bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
    // Cuts the file to `size` bytes; appending goes on from there.
    virtual bool Truncate(uint64_t size) = 0;
    // Puts what was written on the disk.
    virtual bool Sync() = 0;
};

// Opens a sink for a path; null when the file cannot be created.
using CWaveSinkFactory = std::function<std::unique_ptr<CWaveSink>(const std::filesystem::path&)>;

// Creates (or empties) the file at `path` and writes into it; null when it
// cannot be created.
std::unique_ptr<CWaveSink> CreateWaveFileSink(const std::filesystem::path& path);
