/*
 * Resolves a path, links included, and returns it only when it lies strictly below an existing
 * folder, otherwise nullopt.
 */
#include "platform/ContainedPath.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> CanonicalPathInside(const fs::path& folder, const fs::path& path) {
    // Any ".." is refused, even in "a/../b", which would stay inside.
    if (path.empty() ||
        std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; })) {
        return std::nullopt;
    }
    std::error_code error;
    const fs::path base = fs::canonical(folder, error);
    if (error || !fs::is_directory(base, error)) {
        return std::nullopt;
    }
    // Links in the part that exists are followed before the comparison; the tail may name an entry
    // that does not exist yet.
    fs::path resolved = fs::weakly_canonical(path.is_absolute() ? path : base / path, error);
    if (error) {
        return std::nullopt;
    }
    if (!resolved.has_filename()) {
        resolved = resolved.parent_path();  // a trailing separator names the same entry
    }
    // Component by component, so "/pages-old" is not taken as inside "/pages".
    auto [baseEnd, inside] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    // With base "/a", "/a/b" has "b" left over and passes; "/a" itself has nothing left and is
    // refused.
    if (baseEnd != base.end() || inside == resolved.end()) {
        return std::nullopt;
    }
    return resolved;
}
