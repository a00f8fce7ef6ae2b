#pragma once

#include "platform/CProcessLauncher.h"

// Starts programs for real. The program runs in a session of its own, with
// no signal blocked or ignored, none of this process's files open but the
// standard three, and init as its parent, so it outlives this process and
// leaves no zombie behind. A watched program is the child of a small
// watcher process of its own, which tells how the program ended when it ends
// within the watched time and then leaves, handing the program to init.
class CDetachedProcessLauncher final : public CProcessLauncher {
public:
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string& error) override;
    bool StartWatched(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      std::chrono::milliseconds watch, CProgramWatch& ended, std::string& error) override;

private:
    static bool Launch(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       std::chrono::milliseconds watch, CProgramWatch* ended, std::string& error);
};
