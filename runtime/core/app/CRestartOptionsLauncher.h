#pragma once

#include <string>
#include <vector>

#include "platform/CProcessLauncher.h"

// Starts programs through another launcher, and gives this program's own
// start options (such as --demo) to its restart, so the position comes
// back as it was started; other programs get their arguments unchanged.
class CRestartOptionsLauncher final : public CProcessLauncher {
public:
    // `inner` outlives this object.
    CRestartOptionsLauncher(CProcessLauncher& inner, std::vector<std::string> ownOptions);

    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::string& error) override;

private:
    CProcessLauncher& m_inner;
    std::vector<std::string> m_ownOptions;
};
