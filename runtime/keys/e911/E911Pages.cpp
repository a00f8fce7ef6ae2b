/*
 * Turns an announced page into something a browser view can show. PageAddress passes web addresses
 * through and hands the rest to ResolvePage, which accepts only a path that resolves inside
 * PageFolder. An empty result at any step travels up to Show, which then opens the blank page.
 */
#include "runtime/keys/e911/E911Pages.h"

#include <string>

#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "platform/ContainedPath.h"
#include "platform/FileSystem.h"
#include "runtime/keys/e911/CBrowserView.h"

namespace fs = std::filesystem;

namespace E911Pages {

fs::path BlankPage() {
    return CRootFolder::ProgramPath(kBlankPage);
}

std::optional<fs::path> PageFolder() {
    const std::string setting =
        CProfile::ProgramProfile().GetString(kProfileSection, kProfileKey, kDefaultPageFolder);
    const std::optional<fs::path> folder = CRootFolder::Map(setting);
    if (!folder) {
        return std::nullopt;
    }
    // The folder itself must not lead out of the root through a link.
    std::optional<fs::path> resolved = CanonicalPathInside(CRootFolder::Get(), *folder);
    // The error code overload makes a failed folder check return false instead of throwing.
    std::error_code error;
    if (!resolved || !fs::is_directory(*resolved, error)) {
        return std::nullopt;
    }
    return resolved;
}

std::optional<fs::path> ResolvePage(std::string_view announced) {
    const std::optional<fs::path> folder = PageFolder();
    if (!folder || announced.empty()) {
        return std::nullopt;
    }
    // A path of this system is taken as it is; any other is one under the root.
    std::optional<fs::path> path;
    // A leading slash skips only the mapping; the folder check at the end applies to both kinds of
    // path.
    if (announced.front() == '/') {
        path = fs::path(announced);
    } else {
        path = CRootFolder::Map(announced);
    }
    if (!path) {
        return std::nullopt;
    }
    return CanonicalPathInside(*folder, *path);
}

bool IsWebAddress(std::string_view announced) {
    const auto startsWith = [announced](std::string_view scheme) {
        return announced.size() > scheme.size() &&
               EqualsIgnoreAsciiCase(announced.substr(0, scheme.size()), scheme);
    };
    return startsWith("http://") || startsWith("https://");
}

std::optional<std::string> PageAddress(std::string_view announced) {
    if (IsWebAddress(announced)) {
        return std::string(announced);
    }
    const std::optional<fs::path> page = ResolvePage(announced);
    return page ? std::optional(page->string()) : std::nullopt;
}

// The page must already be resolved. If a link has since taken its place, it now resolves to a
// different path and the comparison fails.
bool IsInside(const fs::path& folder, const fs::path& page) {
    const std::optional<fs::path> resolved = CanonicalPathInside(folder, page);
    return resolved && *resolved == page;
}

void Show(CBrowserView* browser, const std::optional<std::string>& page) {
    if (browser != nullptr) {
        browser->Navigate(page ? *page : BlankPage().string());
    }
}

}  // namespace E911Pages
