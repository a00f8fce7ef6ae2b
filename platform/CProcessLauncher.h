#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Starts other programs: the position program starting itself again, or the
// editor beside it. The programs hold one and tests give them a recording one,
// so nothing is started while testing.
class CProgramWatch;

class CProcessLauncher {
public:
    virtual ~CProcessLauncher() = default;

    // Starts `program` with `arguments` (no shell sees them) as a process of
    // its own that goes on when this one ends. True once the program runs;
    // false, with the reason in `error`, when it cannot be started.
    virtual bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       std::string& error) = 0;

    // Starts `program` as Start does and keeps watching it for `watch`, so
    // that a program that fails soon after its start can be told from one
    // that runs: `ended` then tells how it ended within that time (the
    // program still goes on as one of its own). A launcher that does not
    // watch starts it as Start does and leaves `ended` watching nothing.
    virtual bool StartWatched(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds watch, CProgramWatch& ended, std::string& error);

    // Starts this program's own executable again on the root folder `root`.
    bool RestartSelf(const std::filesystem::path& root, std::string& error);

    // Starts the program `name` that lies beside this program's executable,
    // on the root folder `root`.
    bool StartSibling(std::string_view name, const std::filesystem::path& root, std::string& error);

    // The executable this process runs.
    static std::filesystem::path OwnExecutable();
};
