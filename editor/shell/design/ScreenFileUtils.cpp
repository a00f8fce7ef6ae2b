/*
 * Helps with screen files and their group folders: finding a file's group, counting subfolders,
 * and comparing paths and changing case in ASCII only.
 */
#include "editor/shell/design/ScreenFileUtils.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

fs::path GroupsFolder() {
    return CRootFolder::Map("c:\\vexl\\groups").value_or(CRootFolder::Get() / "GROUPS");
}

std::string GetGroupOfPath(const fs::path& file) {
    if (file.empty()) {
        return {};
    }
    const fs::path folder = fs::absolute(file).lexically_normal().parent_path();
    // The file must lie exactly one folder below the groups folder: GROUPS/A/x gives "A", while
    // GROUPS/x and GROUPS/A/B/x give an empty name.
    if (!SamePathIgnoringCase(folder.parent_path(), GroupsFolder())) {
        return {};
    }
    return folder.filename().string();
}

void StripExtension(std::string& text) {
    // Cuts at the first period, so "a.b.c" becomes "a". A leading period leaves the text whole.
    const size_t period = text.find('.');
    if (period != std::string::npos && period != 0) {
        text.resize(period);
    }
}

int CountSubfolders(const fs::path& folder) {
    std::error_code ec;
    int count = 0;
    // A folder that cannot be opened counts as 0, and an error on the way ends the count.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            ++count;
        }
    }
    return count;
}

std::string ToUpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::toupper(c) : c); });
    return text;
}

std::string ToLowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return text;
}

bool SamePathIgnoringCase(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    const auto normal = [](const fs::path& p) {
        std::string text = fs::absolute(p).lexically_normal().string();
        // Normalizing keeps a trailing slash, so it is removed here to let "/a/" equal "/a". The
        // root "/" stays.
        while (text.size() > 1 && text.back() == '/') {
            text.pop_back();
        }
        return text;
    };
    return EqualsIgnoreAsciiCase(normal(a), normal(b));
}
