#include "platform/CGroupsStage.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Copies a tree of folders and regular files; a link is copied as the link
// it is (what it points at is neither copied nor followed); other entries
// are left out.
bool CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; it != end; it.increment(ec)) {
        if (ec) {
            return false;
        }
        const fs::file_status status = it->symlink_status(ec);
        const fs::path target = to / it->path().filename();
        if (fs::is_directory(status)) {
            if (!fs::create_directory(target, ec) && ec) {
                return false;
            }
            if (!CopyTree(it->path(), target)) {
                return false;
            }
        } else if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, ec);
            if (ec) {
                return false;
            }
        } else if (fs::is_regular_file(status)) {
            if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec)) {
                return false;
            }
        }
    }
    return !ec;
}

// Puts the stage in the groups folder's place in one step and removes the
// old tree. Without the exchange (a file system that lacks it) the old
// folder is moved aside first.
bool ExchangeFolders(const fs::path& stage, const fs::path& groups) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(groups, ec))) {
        return ::rename(stage.c_str(), groups.c_str()) == 0;
    }
    if (::renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, groups.c_str(), RENAME_EXCHANGE) != 0) {
        fs::path aside = stage;
        aside += ".old";
        if (::rename(groups.c_str(), aside.c_str()) != 0) {
            return false;
        }
        if (::rename(stage.c_str(), groups.c_str()) != 0) {
            ::rename(aside.c_str(), groups.c_str());
            return false;
        }
        fs::remove_all(aside, ec);
        return true;
    }
    fs::remove_all(stage, ec);
    return true;
}

}  // namespace

CGroupsStage::CGroupsStage(fs::path groups) : m_groups(std::move(groups)) {}

CGroupsStage::~CGroupsStage() {
    if (!m_committed && !m_stage.empty()) {
        std::error_code ec;
        fs::remove_all(m_stage, ec);
    }
}

bool CGroupsStage::Begin() {
    std::string name = (m_groups.parent_path() / ".groups-restore-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        return false;
    }
    m_stage = name;
    ::chmod(m_stage.c_str(), 0755);
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(m_groups, ec)) && !CopyTree(m_groups, m_stage)) {
        fs::remove_all(m_stage, ec);
        m_stage.clear();
        return false;
    }
    return true;
}

fs::path CGroupsStage::InStage(const fs::path& underGroups) const {
    const fs::path relative = underGroups.lexically_relative(m_groups);
    if (m_stage.empty() || relative.empty() || *relative.begin() == "..") {
        return {};
    }
    return relative == "." ? m_stage : m_stage / relative;
}

bool CGroupsStage::Commit() {
    if (m_stage.empty() || !ExchangeFolders(m_stage, m_groups)) {
        return false;
    }
    m_committed = true;
    return true;
}
