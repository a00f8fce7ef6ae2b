#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <QUrl>

// What the browser form may load. Remote pages come over http and https;
// local files only from inside the page folder (links followed, so a link
// cannot lead out), plain files of at most 16 MB; the blank page stands
// apart. Every other scheme (javascript:, data:, ftp:, file: elsewhere) is
// refused as an address and as a navigation; inside a page, pictures and
// scripts may still be data: or blob: URLs, which reach nothing outside.
class CBrowserRules {
public:
    // The largest local file a page, style sheet or picture is read from.
    static constexpr std::uintmax_t kMaxLocalFileBytes = 16 * 1024 * 1024;

    // None: no local file is shown but the blank page.
    void SetPageFolder(const std::optional<std::filesystem::path>& folder);
    void SetBlankPage(const std::filesystem::path& page);
    // The blank page's URL; empty when it is not a readable plain file.
    QUrl BlankPage() const;

    // The URL an address given to the form names, when it may be shown: an
    // http or https URL as given; a file path (absolute, or one under the
    // root as "c:\vexl\...") or a file: URL as its local file. Nothing for
    // an empty address or one that is refused.
    std::optional<QUrl> UrlOf(std::string_view address) const;
    // Whether a page or frame may navigate to the URL.
    bool AllowsNavigation(const QUrl& url) const;
    // Whether a page may load the URL as a picture, style sheet or script.
    bool AllowsResource(const QUrl& url) const;

private:
    bool AllowsLocalFile(const QUrl& url) const;

    std::optional<std::filesystem::path> m_pageFolder;
    std::filesystem::path m_blankPage;
};
