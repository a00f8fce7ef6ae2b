/*
 * Decides which URLs the browser may open or load. UrlOf turns address text into a URL and puts it
 * through AllowsNavigation, the same check links get, and AllowsResource widens that check for the
 * parts of a page. Local files are resolved and examined on disk at each check, so the answer for
 * one URL can change as files come and go.
 */
#include "widgets/web/CBrowserRules.h"

#include <string>
#include <system_error>

#include "platform/CRootFolder.h"
#include "platform/ContainedPath.h"

namespace fs = std::filesystem;

namespace {

bool IsWebScheme(const QUrl& url) {
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A plain file (after links) of a size a page may have.
bool IsReadablePage(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) &&
           fs::file_size(file, error) <= CBrowserRules::kMaxLocalFileBytes && !error;
}

std::optional<fs::path> Canonical(const fs::path& path) {
    std::error_code error;
    // Fails for a path that does not exist, so a result also means the file or folder was there.
    fs::path resolved = fs::canonical(path, error);
    return error ? std::nullopt : std::optional(resolved);
}

}  // namespace

void CBrowserRules::SetPageFolder(const std::optional<fs::path>& folder) {
    // Resolved once, here: a folder created after this call is not picked up until it is set
    // again.
    m_pageFolder = folder ? Canonical(*folder) : std::nullopt;
}

void CBrowserRules::SetBlankPage(const fs::path& page) {
    // Kept as given and resolved at each use, so the file may appear later.
    m_blankPage = page;
}

QUrl CBrowserRules::BlankPage() const {
    const std::optional<fs::path> page = m_blankPage.empty() ? std::nullopt : Canonical(m_blankPage);
    if (!page || !IsReadablePage(*page)) {
        return {};
    }
    return QUrl::fromLocalFile(QString::fromStdString(page->string()));
}

std::optional<QUrl> CBrowserRules::UrlOf(std::string_view address) const {
    if (address.empty()) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()));
    const size_t colon = address.find(':');
    std::optional<QUrl> url;
    if (address.front() == '/') {
        url = QUrl::fromLocalFile(text);
    } else if (colon != std::string_view::npos && colon > 1) {
        // A scheme; "c:\..." is a drive.
        url = QUrl(text, QUrl::StrictMode);
    } else if (const std::optional<fs::path> file = CRootFolder::Map(address)) {
        url = QUrl::fromLocalFile(QString::fromStdString(file->string()));
    }
    if (!url || !url->isValid() || !AllowsNavigation(*url)) {
        return std::nullopt;
    }
    return url;
}

bool CBrowserRules::AllowsNavigation(const QUrl& url) const {
    if (IsWebScheme(url)) {
        return true;
    }
    if (url.isLocalFile()) {
        return AllowsLocalFile(url);
    }
    // The empty document a frame starts with.
    return url.scheme() == QLatin1String("about") &&
           (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
}

bool CBrowserRules::AllowsResource(const QUrl& url) const {
    return AllowsNavigation(url) || url.scheme() == QLatin1String("data") ||
           url.scheme() == QLatin1String("blob");
}

bool CBrowserRules::AllowsLocalFile(const QUrl& url) const {
    if (!url.host().isEmpty()) {
        // A file on another machine ("file://server/share/...").
        return false;
    }
    const fs::path file = url.toLocalFile().toStdString();
    const std::optional<fs::path> resolved = Canonical(file);
    if (!resolved || !IsReadablePage(*resolved)) {
        return false;
    }
    // Both sides are resolved, so another spelling or a link to the blank page matches. A missing
    // blank page gives no value and never equals the resolved file.
    if (!m_blankPage.empty() && resolved == Canonical(m_blankPage)) {
        return true;
    }
    return m_pageFolder && CanonicalPathInside(*m_pageFolder, file).has_value();
}
