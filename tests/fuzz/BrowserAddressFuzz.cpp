// The browser form's rules over any address: whatever an address or a URL
// spells, what the rules let through is an http or https page on a named
// host, the blank page, or a plain file of at most 16 MB that lies inside
// the page folder once every link is followed; a page's pictures may be
// data: and blob: URLs besides. The page folder holds a page, a link to a
// file outside it and a link to the folder beside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <QUrl>

#include "tests/fuzz/FuzzScratch.h"
#include "widgets/web/CBrowserRules.h"

namespace {

namespace fs = std::filesystem;

struct CAddressFuzzFolders {
    fs::path pages;
    fs::path blank;
};

const CAddressFuzzFolders& Folders() {
    static const CAddressFuzzFolders folders = [] {
        const fs::path root = fs::canonical(FuzzScratch().Root());
        const uint8_t page[] = {'<', 'p', '>'};
        FuzzScratch().Write("pages/a.html", page);
        FuzzScratch().Write("outside/secret.html", page);
        std::error_code error;
        fs::create_symlink(root / "outside" / "secret.html", root / "pages" / "link.html", error);
        fs::create_directory_symlink(root / "outside", root / "pages" / "out", error);
        return CAddressFuzzFolders{root / "pages", FuzzScratch().Write("program/BlankPage.html", page)};
    }();
    return folders;
}

// What the rules may let through, checked without them.
bool IsSound(const QUrl& url, bool resource) {
    if ((url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty()) {
        return true;
    }
    if (url.scheme() == "about" && (url.path() == "blank" || url.path() == "srcdoc")) {
        return true;
    }
    if (resource && (url.scheme() == "data" || url.scheme() == "blob")) {
        return true;
    }
    if (!url.isLocalFile() || !url.host().isEmpty()) {
        return false;
    }
    std::error_code error;
    const fs::path file = fs::canonical(url.toLocalFile().toStdString(), error);
    if (error || !fs::is_regular_file(file, error) ||
        fs::file_size(file, error) > CBrowserRules::kMaxLocalFileBytes) {
        return false;
    }
    const std::string inside = Folders().pages.string() + "/";
    return file == fs::canonical(Folders().blank) || file.string().compare(0, inside.size(), inside) == 0;
}

void Check(bool sound, const char* what, std::string_view input) {
    if (!sound) {
        std::fprintf(stderr, "the rules let through %s: %.*s\n", what, static_cast<int>(input.size()),
                     input.data());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CBrowserRules rules;
    rules.SetPageFolder(Folders().pages);
    rules.SetBlankPage(Folders().blank);
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    if (const std::optional<QUrl> url = rules.UrlOf(address)) {
        Check(IsSound(*url, false), "an address", address);
    }
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    if (rules.AllowsNavigation(url)) {
        Check(IsSound(url, false), "a navigation", address);
    }
    if (rules.AllowsResource(url)) {
        Check(IsSound(url, true), "a picture", address);
    }
    return 0;
}
