#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class CBrowserView;

// The web pages the site information and call notes display keys show. The
// network server writes them into the page folder and announces their paths,
// or announces the http or https address of a page it serves; a key shows
// (and the call notes display later deletes) only a file inside that folder,
// shows such an address as it is, and the blank page for anything else.
namespace E911Pages {

// Where the page folder is set: kelvont.ini, [E911] PageFolder, a path
// under the root ("c:\vexl\pages" when unset).
inline constexpr std::string_view kProfileSection = "E911";
inline constexpr std::string_view kProfileKey = "PageFolder";
inline constexpr std::string_view kDefaultPageFolder = "c:\\vexl\\pages";
// The page shown when there is none, in the program folder.
inline constexpr std::string_view kBlankPage = "BlankPage.html";

// "BlankPage.html" in the program folder under the root.
std::filesystem::path BlankPage();
// The configured page folder, resolved; nothing when it is not an existing
// folder under the root (links followed).
std::optional<std::filesystem::path> PageFolder();
// The file an announced page path names (a path under the root as
// "c:\vexl\..." or relative to it, or a path of this system), resolved;
// nothing when it is not inside the page folder.
std::optional<std::filesystem::path> ResolvePage(std::string_view announced);
// Whether the announced page is an http or https address.
bool IsWebAddress(std::string_view announced);
// What a key shows for an announced page: a web address as it is, else the
// resolved file inside the page folder; nothing (the blank page) otherwise.
std::optional<std::string> PageAddress(std::string_view announced);
// Whether a resolved page path still lies inside the resolved folder as it
// is, with no link on the way.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& page);
// Shows the page (a web address or a file) on the browser view (none:
// nothing), or the blank page without one.
void Show(CBrowserView* browser, const std::optional<std::string>& page);

}  // namespace E911Pages
