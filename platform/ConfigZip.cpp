#include "platform/ConfigZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/CGroupsStage.h"
#include "platform/CRootFolder.h"
#include "platform/CUniqueFd.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "vexl/groups/";

struct SZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, SZipCloser>;

struct SZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, SZipFileCloser>;

// One member to restore: its index and its path below the groups folder.
struct SMember {
    zip_uint64_t index;
    std::vector<std::string> components;
    uint64_t size;
};

fs::path GroupsFolderPath() {
    return CRootFolder::Map("c:\\vexl\\groups").value_or(CRootFolder::Get() / "GROUPS");
}

// What a failed open of an archive says: the file is there but is no
// archive, or a damaged one, or it could not be read at all.
int OpenFailure(int libzipError) {
    switch (libzipError) {
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
        case ZIP_ER_CRC:
        case ZIP_ER_EOF:
            return kZipDamaged;
        default:
            return kZipCannotOpen;
    }
}

bool HasConfigExtension(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    const std::string_view extension = name.substr(name.size() - 4);
    return EqualsIgnoreAsciiCase(extension, ".dat") || EqualsIgnoreAsciiCase(extension, ".scn");
}

std::vector<std::string> SplitArchiveComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? path.npos : slash - start));
        if (slash == std::string_view::npos) {
            return parts;
        }
        start = slash + 1;
    }
}

bool IsLinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return true;
    }
    return system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

// Splits an entry's name into its components below the groups folder, as a
// restore takes them: below "vexl/groups/" (any case), plain components, no
// backslash. `folder` tells a folder entry (a name that ends in '/'). False
// for a name a restore refuses.
bool SplitEntryName(std::string_view name, std::vector<std::string>& parts, bool& folder) {
    if (name.size() < kPrefix.size() || !EqualsIgnoreAsciiCase(name.substr(0, kPrefix.size()), kPrefix) ||
        name.find('\\') != std::string_view::npos) {
        return false;
    }
    std::string_view rest = name.substr(kPrefix.size());
    folder = rest.empty() || rest.back() == '/';
    if (folder && !rest.empty()) {
        rest.remove_suffix(1);
    }
    parts = rest.empty() ? std::vector<std::string>{} : SplitArchiveComponents(rest);
    return std::all_of(parts.begin(), parts.end(),
                       [](const std::string& p) { return IsSinglePlainComponent(p); });
}

// Checks every entry against the names a restore takes and the bounds;
// fills the members to restore (directories are left out, the folders are
// made from the files' paths).
int CheckEntries(zip_t* archive, std::vector<SMember>& members, CConfigZipBounds& bounds) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        return kZipDamaged;
    }
    if (!bounds.TakeCount(static_cast<uint64_t>(count))) {
        return bounds.Refusal().result;
    }
    members.reserve(static_cast<size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t status;
        zip_stat_init(&status);
        if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &status) != 0 || (status.valid & ZIP_STAT_NAME) == 0 ||
            (status.valid & ZIP_STAT_SIZE) == 0) {
            return kZipDamaged;
        }
        const std::string_view name = status.name;
        std::vector<std::string> parts;
        bool folder = false;
        if (!SplitEntryName(name, parts, folder) || IsLinkEntry(archive, i) ||
            ((status.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && status.encryption_method != ZIP_EM_NONE) ||
            (folder ? status.size != 0 : !HasConfigExtension(name))) {
            bounds.Refuse(name);
            return bounds.Refusal().result;
        }
        // Past the total the entries are still counted, for the total the
        // refusal names; any other bound ends the check.
        const std::string_view below = name.substr(kPrefix.size());
        if (folder ? !bounds.TakeFolder(below, parts.size())
                   : !bounds.TakeFile(below, parts.size(), status.size)) {
            if (bounds.Refusal().result != kZipTooLargeInAll) {
                return bounds.Refusal().result;
            }
        } else if (!folder) {
            members.push_back({i, std::move(parts), status.size});
        }
    }
    return bounds.Refusal().result;
}

// Reads a member whole, handing each piece to `sink`; no more than its
// stated size is taken, and it must give exactly that much. The library
// checks the CRC as the data runs out.
template <class Sink>
int ReadMember(zip_t* archive, const SMember& member, Sink&& sink) {
    ZipFilePtr file(zip_fopen_index(archive, member.index, 0));
    if (!file) {
        return kZipDamaged;
    }
    std::vector<char> buffer(65536);
    uint64_t got = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
        if (read < 0) {
            return kZipDamaged;
        }
        if (read == 0) {
            break;
        }
        got += static_cast<uint64_t>(read);
        if (got > member.size) {
            return kZipDamaged;
        }
        if (!sink(buffer.data(), static_cast<size_t>(read))) {
            return kZipCannotWrite;
        }
    }
    return got == member.size ? kZipOk : kZipDamaged;
}

int CheckMembers(zip_t* archive, std::vector<SMember>& members, CConfigZipBounds& bounds) {
    if (const int checked = CheckEntries(archive, members, bounds); checked != kZipOk) {
        return checked;
    }
    for (const SMember& member : members) {
        if (const int read = ReadMember(archive, member, [](const char*, size_t) { return true; });
            read != kZipOk) {
            return read;
        }
    }
    return kZipOk;
}

// The names in the stage's folders, each folder listed once: a member's
// path is resolved against them whatever the case of its components (an
// exact name first), and the entries the restore makes are added as it
// makes them. A restore of many files thus lists each folder once rather
// than once for every file.
class CStageNames {
public:
    // The entry of `folder` that answers to `name`; `folder / name` (noted
    // as made) when there is none.
    fs::path Resolve(const fs::path& folder, const std::string& name) {
        SFolder& listed = Listed(folder);
        if (listed.exact.contains(name)) {
            return folder / name;
        }
        const std::string folded = FoldAsciiCase(name);
        if (const auto it = listed.folded.find(folded); it != listed.folded.end()) {
            return folder / it->second;
        }
        listed.exact.insert(name);
        listed.folded.emplace(folded, name);
        return folder / name;
    }

private:
    struct SFolder {
        std::unordered_set<std::string> exact;
        std::unordered_map<std::string, std::string> folded;
    };

    SFolder& Listed(const fs::path& folder) {
        const auto [it, added] = m_folders.try_emplace(folder.string());
        if (added) {
            std::error_code ec;
            for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
                const std::string name = entry->path().filename().string();
                it->second.exact.insert(name);
                it->second.folded.emplace(FoldAsciiCase(name), name);
            }
        }
        return it->second;
    }

    std::unordered_map<std::string, SFolder> m_folders;
};

// Writes one member into the stage. Folders are made as needed; a link on
// the way, or in the file's place, fails the member (nothing is written
// through a link).
int WriteMember(zip_t* archive, const SMember& member, const fs::path& stage, CStageNames& names) {
    fs::path path = stage;
    std::error_code ec;
    for (size_t i = 0; i + 1 < member.components.size(); ++i) {
        path = names.Resolve(path, member.components[i]);
        fs::create_directory(path, ec);
        if (!fs::is_directory(fs::symlink_status(path, ec))) {
            return kZipCannotWrite;
        }
    }
    path = names.Resolve(path, member.components.back());
    CUniqueFd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.IsValid()) {
        return kZipCannotWrite;
    }
    const int read = ReadMember(archive, member, [&out](const char* data, size_t size) {
        while (size > 0) {
            const ssize_t put = ::write(out.Get(), data, size);
            if (put <= 0) {
                return false;
            }
            data += put;
            size -= static_cast<size_t>(put);
        }
        return true;
    });
    return read;
}

// Puts everything written into the stage on the disk with one sync of its
// file system, rather than one per file.
bool SyncStage(const fs::path& stage) {
    const CUniqueFd folder(::open(stage.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.IsValid() && ::syncfs(folder.Get()) == 0;
}

}  // namespace

int ZipConfig(const fs::path& archive, SZipRefusal* refusal) {
    const fs::path groups = GroupsFolderPath();
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(groups, ec)) {
        return kZipNothingToStore;
    }
    // Every configuration file of the tree is checked as a restore checks
    // it, before anything is written: a file a restore would refuse fails
    // the backup rather than being left out or stored.
    CConfigZipBounds bounds;
    const auto refused = [&bounds, refusal] {
        if (refusal != nullptr) {
            *refusal = bounds.Refusal();
        }
        return bounds.Refusal().result;
    };
    std::vector<std::string> parts;
    bool folder = false;
    for (fs::recursive_directory_iterator it(groups, ec), end; !ec && it != end; it.increment(ec)) {
        // The iterator follows no link.
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (!fs::is_regular_file(status) || !HasConfigExtension(it->path().filename().string())) {
            continue;
        }
        fs::path relative = it->path().lexically_relative(groups);
        const std::string below = relative.generic_string();
        const uintmax_t size = it->file_size(typeError);
        if (typeError) {
            return kZipCannotOpen;
        }
        if (!SplitEntryName(std::string(kPrefix) + below, parts, folder)) {
            bounds.Refuse(below);
            return refused();
        }
        if (!bounds.TakeFile(below, parts.size(), size) && bounds.Refusal().result != kZipTooLargeInAll) {
            return refused();
        }
        files.push_back(std::move(relative));
    }
    if (ec) {
        return kZipCannotOpen;
    }
    if (bounds.Refusal().result != kZipOk || !bounds.TakeCount(files.size())) {
        return refused();
    }
    if (files.empty()) {
        return kZipNothingToStore;
    }
    std::sort(files.begin(), files.end());
    fs::path temp = archive;
    temp += ".tmp-XXXXXX";
    std::string tempName = temp.string();
    {
        CUniqueFd reserved(::mkostemp(tempName.data(), O_CLOEXEC));
        if (!reserved.IsValid()) {
            return kZipCannotOpen;
        }
    }
    const auto fail = [&tempName](int result) {
        ::unlink(tempName.c_str());
        return result;
    };
    int error = 0;
    ZipPtr zip(zip_open(tempName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) {
        return fail(kZipCannotOpen);
    }
    for (const fs::path& file : files) {
        zip_source_t* source = zip_source_file_create((groups / file).c_str(), 0, -1, nullptr);
        const std::string name = std::string(kPrefix) + file.generic_string();
        if (source == nullptr) {
            return fail(kZipCannotWrite);
        }
        if (zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
            zip_source_free(source);
            return fail(kZipCannotWrite);
        }
    }
    if (zip_close(zip.get()) != 0) {
        return fail(kZipCannotWrite);
    }
    static_cast<void>(zip.release());
    // The temporary file was made for the owner alone; the archive is read
    // like any other configuration file.
    if (::chmod(tempName.c_str(), 0644) != 0 || ::rename(tempName.c_str(), archive.c_str()) != 0) {
        return fail(kZipCannotWrite);
    }
    return kZipOk;
}

int UnzipConfig(const fs::path& archive, bool testOnly, SZipRefusal* refusal) {
    int error = 0;
    ZipPtr zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        LogLine("unzip: cannot open " + archive.string() + " (libzip error " + std::to_string(error) + ")");
        return OpenFailure(error);
    }
    std::vector<SMember> members;
    CConfigZipBounds bounds;
    if (const int checked = CheckMembers(zip.get(), members, bounds); checked != kZipOk) {
        if (refusal != nullptr) {
            *refusal = bounds.Refusal();
        }
        const std::string reason = DescribeZipRefusal(bounds.Refusal());
        LogLine("unzip: refused " + archive.string() + ": " +
                (reason.empty() ? "damaged (result " + std::to_string(checked) + ")" : reason));
        return checked;
    }
    if (testOnly) {
        return kZipOk;
    }
    CGroupsStage stage(GroupsFolderPath());
    if (!stage.Begin()) {
        return kZipCannotWrite;
    }
    CStageNames names;
    for (const SMember& member : members) {
        if (const int written = WriteMember(zip.get(), member, stage.Path(), names); written != kZipOk) {
            return written;
        }
    }
    return SyncStage(stage.Path()) && stage.Commit() ? kZipOk : kZipCannotWrite;
}

int CheckConfigZip(std::span<const uint8_t> bytes, SZipRefusal* refusal) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        return kZipCannotOpen;
    }
    zip_error_init(&error);
    ZipPtr zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        const int result = OpenFailure(zip_error_code_zip(&error));
        zip_error_fini(&error);
        zip_source_free(source);
        return result;
    }
    zip_error_fini(&error);
    std::vector<SMember> members;
    CConfigZipBounds bounds;
    const int checked = CheckMembers(zip.get(), members, bounds);
    if (refusal != nullptr) {
        *refusal = bounds.Refusal();
    }
    return checked;
}
