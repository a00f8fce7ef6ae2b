/*
 * Turns screen and group names and paths into the forms the editor lists, compares and checks, and
 * copies screen files. The path functions compare normalized absolute text and ignore ASCII case,
 * so they do not resolve links. The listing functions take their folder as an argument and report
 * errors as an empty or shortened result instead of throwing for an unreadable folder. List
 * entries are built by ScreenEntryOf and cut back to their name by EntryName, which both rely on
 * the tab as separator.
 */
#include "editor/shell/core/ScreenFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/CRootFolder.h"
#include "platform/CUniqueFd.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

// Map may yield no path; the fallback then names the folder in upper case under the root, whether
// or not it exists.
fs::path GroupsFolder() {
    return CRootFolder::Map("c:\\vexl\\groups").value_or(CRootFolder::Get() / "GROUPS");
}

// Only the direct parent counts: GROUPS/MAIN/A.SCN under the root gives "MAIN", while
// GROUPS/MAIN/SUB/A.SCN and GROUPS/A.SCN give an empty string. The name keeps the case it has in
// the path.
std::string GetGroupOfPath(const fs::path& file) {
    if (file.empty()) {
        return {};
    }
    const fs::path folder = fs::absolute(file).lexically_normal().parent_path();
    // The groups folder found on disk differs from the root's "GROUPS" only
    // in the case of its name, which the comparison ignores: a screen's
    // group is told without reading the root folder.
    if (!SamePathIgnoringCase(folder.parent_path(), CRootFolder::Get() / "GROUPS")) {
        return {};
    }
    return folder.filename().string();
}

// "MENU.OLD.SCN" becomes "MENU", while ".SCN" stays whole, so a name is not emptied by the cut.
void StripExtension(std::string& text) {
    const size_t period = text.find('.');
    if (period != std::string::npos && period != 0) {
        text.resize(period);
    }
}

int CountSubfolders(const fs::path& folder) {
    std::error_code ec;
    int count = 0;
    // The error-code forms keep an unreadable folder from throwing. An error midway ends the loop
    // with the count reached so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            ++count;
        }
    }
    return count;
}

std::string ToUpperAscii(std::string text) {
    // Taking the character as unsigned keeps bytes from 0x80 up out of toupper as negative values;
    // they pass unchanged, which leaves UTF-8 sequences intact.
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
    // An empty path equals only another empty one. It is settled here, before fs::absolute could
    // turn it into a real location.
    if (a.empty() || b.empty()) {
        return a.empty() && b.empty();
    }
    const auto normal = [](const fs::path& p) {
        std::string text = fs::absolute(p).lexically_normal().string();
        // Normalizing keeps a trailing slash, so "/a/b/" and "/a/b" would differ without this. The
        // size test keeps the root "/" itself.
        while (text.size() > 1 && text.back() == '/') {
            text.pop_back();
        }
        return text;
    };
    return EqualsIgnoreAsciiCase(normal(a), normal(b));
}

int ChangeDirAndDrive(const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        return 0;
    }
    // Search permission is what entering a folder needs; a folder may pass here and still not be
    // listable.
    return ::access(folder.c_str(), X_OK) == 0 ? 1 : 0;
}

// The checks run in a fixed order and the first failure sets the message and marked range. The
// range is half open, from selStart up to but not including selEnd. An empty name is accepted, so
// callers that need a name must test for it. A null allowed set permits no character at all.
int ValidateScreenName(const std::string& name, const char* allowed, const char* first, std::string& message,
                       int& selStart, int& selEnd) {
    static const char* const kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string_view firstSet = first != nullptr ? first : kLetters;
    const std::string_view allowedSet = allowed != nullptr ? allowed : "";
    const int length = static_cast<int>(name.size());
    const size_t last = name.rfind('.');
    const int lastPeriod = last == std::string::npos ? -1 : static_cast<int>(last);
    selStart = 0;
    // For an accepted name the range covers the part before the period, or the whole text when
    // there is none, since the end is then -1.
    selEnd = lastPeriod;
    if (name.empty()) {
        return 1;
    }
    if (firstSet.find(name[0]) == std::string_view::npos) {
        // All leading characters that cannot begin a name are marked together: with the default
        // letters, "12AB" marks 0 to 2.
        int leading = 0;
        while (leading < length &&
               firstSet.find(name[static_cast<size_t>(leading)]) == std::string_view::npos) {
            ++leading;
        }
        message = "Name must begin with a letter.";
        selEnd = leading;
        return 0;
    }
    // The period gets no special treatment here, so the allowed set must contain it for a name
    // with an extension to pass.
    for (int i = 0; i < length; ++i) {
        if (allowedSet.find(name[static_cast<size_t>(i)]) == std::string_view::npos) {
            message = "Found an invalid character.";
            selStart = i;
            selEnd = i + 1;
            return 0;
        }
    }
    if (lastPeriod >= 0) {
        const int firstPeriod = static_cast<int>(name.find('.'));
        // "A.B.C" has periods at 1 and 3, so the marked range is 1 to 4 and takes in both periods.
        if (firstPeriod != lastPeriod) {
            message = "Too many periods in name.";
            selStart = firstPeriod;
            selEnd = lastPeriod + 1;
            return 0;
        }
        // The period's index equals the length of the part before it: "ABCDEFGHI.SCN" has it at 9,
        // and the ninth character, 8 to 9, is marked.
        if (lastPeriod > 8) {
            message = "Period is at wrong location, or\nname is too long.";
            selStart = 8;
            selEnd = lastPeriod;
            return 0;
        }
        // The difference counts the period itself, so 4 allows three extension characters.
        // "AB.SCNX" gives 7 - 2 = 5 and is marked from index 6 to the end.
        if (length - lastPeriod > 4) {
            message = "Period incorrectly placed or name is too long.";
            selStart = lastPeriod + 4;
            selEnd = -1;
            return 0;
        }
    } else if (length > 8) {
        message = "Too many characters in name.";
        selStart = 8;
        selEnd = -1;
        return 0;
    }
    return 1;
}

std::vector<std::string> ListGroupFolders(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            names.push_back(ToUpperAscii(it->path().filename().string()));
        }
    }
    // Directory iteration has no defined order, and sorting after the case change gives the same
    // list however the names are stored.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListFilesMatching(const fs::path& folder, const std::string& pattern) {
    // Patterns are "*.ext" or "*.*"; a file matches when its extension
    // equals the pattern's without regard to case.
    const size_t star = pattern.find("*.");
    const std::string extension = star == 0 ? pattern.substr(1) : std::string();
    // "*.scn" yields the extension ".scn"; "*.*" yields ".*" and takes every regular file. A
    // pattern that does not begin with "*." leaves the extension empty and does the same.
    const bool any = extension == ".*" || extension.empty();
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (any || EqualsIgnoreAsciiCase(it->path().extension().string(), extension)) {
            names.push_back(name);
        }
    }
    // Only the comparison uses upper case; the returned names keep their spelling on disk, so they
    // can still be used to open the files.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ToUpperAscii(a) < ToUpperAscii(b); });
    return names;
}

std::string ScreenEntryOf(const fs::path& file) {
    std::string name = file.filename().string();
    const size_t period = name.find('.');
    // Unlike StripExtension, this also cuts at a leading period, which leaves an empty name.
    if (period != std::string::npos) {
        name.resize(period);
    }
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return name;
    }
    struct tm local {};
    const time_t changed = status.st_mtime;
    if (::localtime_r(&changed, &local) == nullptr) {
        return name;
    }
    char year[16];
    std::snprintf(year, sizeof year, "%04d", local.tm_year + 1900);
    char tail[64];
    // Skipping the first two digits of the four-digit year gives "99" for 1999 and "05" for 2005.
    std::snprintf(tail, sizeof tail, "\t%02d-%02d-%s\t%02d:%02d", local.tm_mon + 1, local.tm_mday, year + 2,
                  local.tm_hour, local.tm_min);
    return name + tail;
}

std::string EntryName(const std::string& entry) {
    // Without a tab, find returns npos and the whole entry is the name, which covers entries whose
    // file status could not be read.
    return entry.substr(0, entry.find('\t'));
}

bool CopyFileClearReadOnly(const fs::path& source, const fs::path& dest) {
    CUniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsValid()) {
        return false;
    }
    struct stat status {};
    // The status is taken from the open descriptor, before any reading, so it describes the very
    // file being copied and holds its earlier access time.
    if (::fstat(in.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // The temporary file must share the destination's folder, because rename cannot cross file
    // systems.
    fs::path temp = dest;
    temp += ".copy-XXXXXX";
    std::string tempName = temp.string();
    CUniqueFd out(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!out.IsValid()) {
        return false;
    }
    const auto fail = [&tempName] {
        ::unlink(tempName.c_str());
        return false;
    };
    std::vector<char> buffer(65535);
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail();
        }
        if (got == 0) {
            break;
        }
        // A write may take fewer bytes than asked; the loop goes on from the first unwritten one.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.Get(), buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fail();
            }
            done += put;
        }
    }
    // The copy keeps the source's times and is the owner's to change.
    const timespec times[2] = {status.st_atim, status.st_mtim};
    // Only the permission bits are kept, with owner read and write added: a source of 0444 gives a
    // copy of 0644.
    const mode_t mode = (status.st_mode & 0777) | S_IWUSR | S_IRUSR;
    // The times are set after the last write, which would otherwise change them again. Syncing
    // before the rename keeps a crash from leaving the new name on unwritten data.
    if (::fsync(out.Get()) != 0 || ::fchmod(out.Get(), mode) != 0 || ::futimens(out.Get(), times) != 0) {
        return fail();
    }
    out.Reset();
    // Replacing by rename depends on the folder's permissions, not the old file's, which is why a
    // read-only destination does not stop it.
    if (::rename(tempName.c_str(), dest.c_str()) != 0) {
        return fail();
    }
    return true;
}
