#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/CProcessLauncher.h"

// Records the programs a test's code would start instead of starting them;
// `failWith` makes every start fail with that reason.
class CRecordingProcessLauncher final : public CProcessLauncher {
public:
    struct Launch {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };

    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string& error) override {
        launches.push_back({program, arguments});
        error = failWith;
        return failWith.empty();
    }

    std::vector<Launch> launches;
    std::string failWith;
};
