#pragma once

#include "platform/CProcessLauncher.h"

// Starts programs for real. The program runs in a session of its own, with
// no signal blocked or ignored, none of this process's files open but the
// standard three, and init as its parent, so it outlives this process and
// leaves no zombie behind.
class CDetachedProcessLauncher final : public CProcessLauncher {
public:
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string& error) override;
};
