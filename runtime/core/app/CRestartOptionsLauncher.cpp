/*
 * Wraps another launcher and adds the stored options only when the program to start is this one's
 * own executable.
 */
#include "runtime/core/app/CRestartOptionsLauncher.h"

#include <utility>

CRestartOptionsLauncher::CRestartOptionsLauncher(CProcessLauncher& inner, std::vector<std::string> ownOptions)
    : m_inner(inner), m_ownOptions(std::move(ownOptions)) {}

bool CRestartOptionsLauncher::Start(const std::filesystem::path& program,
                                    const std::vector<std::string>& arguments, std::string& error) {
    if (program != OwnExecutable()) {
        return m_inner.Start(program, arguments, error);
    }
    std::vector<std::string> all = arguments;
    // The arguments are const, so a copy is extended: the caller's come first, the stored options
    // last.
    all.insert(all.end(), m_ownOptions.begin(), m_ownOptions.end());
    return m_inner.Start(program, all, error);
}
