/*
 * Loads the expected card software revisions from a short text file, along with the times of the
 * system map and screen files, and answers version checks from them. LoadSoftwareRevisions gathers
 * everything into locals and then stores it in one locked step, so a reader never sees half of a
 * load. A card type is first turned into an entry number, and that entry holds three characters
 * and a zero. Until a full list has been read, the checks accept whatever revision they are given.
 */
#include "runtime/core/state/CSoftwareRevisions.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "model/sysmap/CQelMap.h"
#include "platform/CFileStatus.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

// The revision list is eight short lines.
constexpr size_t kMaxRevisionFileBytes = 64 * 1024;

// qelsoft.rev keys in entry order.
constexpr std::array<const char*, CSoftwareRevisions::kRevisionEntries> kRevisionKeys = {
    "TRC", "TRI", "PIC", "CIC", "TEL", "QPL", "QTI", "CAM"};

// Card types 2 and 5 share the PIC entry. Entry 7 (CAM) has no card type here, and -1 marks a type
// without a revision, so callers must test for it before indexing.
int RevisionEntryOf(int cardType) {
    switch (cardType) {
        case 1:
            return 0;
        case 2:
        case 5:
            return 2;
        case 3:
            return 1;
        case 4:
            return 3;
        case 8:
            return 4;
        case 9:
            return 5;
        case 10:
            return 6;
        default:
            return -1;
    }
}

// The newest modification time of the "*.scn" files in the folders of a
// folder (time 0 when there is none).
CTime NewestScreenTime(const std::filesystem::path& groups) {
    namespace fs = std::filesystem;
    CTime newest;
    std::error_code ec;
    for (fs::directory_iterator group(groups, ec), end; !ec && group != end; group.increment(ec)) {
        if (!group->is_directory(ec)) {
            continue;
        }
        // The inner loop has its own error code, so a folder that cannot be listed is skipped and
        // the walk goes on with the next one.
        std::error_code inner;
        for (fs::directory_iterator file(group->path(), inner); !inner && file != end;
             file.increment(inner)) {
            // The case is ignored, so "MAIN.SCN" counts as well as "main.scn".
            if (EqualNoCaseCp1252(file->path().extension().string(), ".scn")) {
                if (const auto status = GetFileStatus(file->path()); status && status->m_mtime > newest) {
                    newest = status->m_mtime;
                }
            }
        }
    }
    return newest;
}

}  // namespace

// Returns an empty string when the root folder gives no mapping for the file.
std::string CSoftwareRevisions::DefaultRevisionsPath() {
    const auto mapped = CRootFolder::Map("c:\\vexl\\program\\qelsoft.rev");
    return mapped ? mapped->string() : std::string();
}

void CSoftwareRevisions::LoadSoftwareRevisions(const std::string& path) {
    // Read whole first, bounded and only from a regular file: a FIFO in its
    // place must not hold the start-up. A refused file is logged and reads
    // as a missing one.
    std::vector<uint8_t> bytes;
    const bool read = ReadFileToLoad(path, bytes, 0, kMaxRevisionFileBytes);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    int lines = 0;
    std::array<std::array<char, 4>, kRevisionEntries> revisions{};
    std::string line;
    while (lines < kRevisionEntries && std::getline(in, line)) {
        // Lines are counted whether or not their key is known, so eight lines with one unknown key
        // still count as a full list and leave that entry empty.
        ++lines;
        line = line.substr(0, 79);
        std::istringstream words(line);
        std::string key;
        std::string version;
        words >> key >> version;
        for (size_t i = 0; i < kRevisionKeys.size(); ++i) {
            // Only the first three characters of the key and of the version count: "PIC2 4.15"
            // stores "4.1" in entry 2. A later line with the same key replaces the earlier one.
            if (key.compare(0, 3, kRevisionKeys[i]) == 0 && key.size() >= 3) {
                std::array<char, 4> entry{};
                std::copy_n(version.begin(), std::min<size_t>(3, version.size()), entry.begin());
                revisions[i] = entry;
            }
        }
    }
    const bool allRead = lines == kRevisionEntries;
    if (read && !allRead) {
        LogRefusedFile(path, "it holds " + std::to_string(lines) + " of its " +
                                 std::to_string(kRevisionEntries) +
                                 " lines; no card software revision is checked");
    }

    std::optional<CFileStatus> qelmap;
    if (const auto path = CQelMap::SystemMapPath(); !path.empty()) {
        qelmap = GetFileStatus(path);
    }
    const auto groups = CRootFolder::Map("C:\\VEXL\\GROUPS");
    const CTime newestScreen = groups ? NewestScreenTime(*groups) : CTime();

    std::lock_guard guard(m_lock);
    m_revisions = revisions;
    m_bRevisionsRead = allRead;
    // A map file that is not found leaves the earlier time and size in place, while the screen
    // time below is replaced on each load.
    if (qelmap) {
        m_qelmapTime = qelmap->m_mtime;
        m_nQelmapSize = qelmap->m_size;
    }
    m_newestScreenTime = newestScreen;
}

CTime CSoftwareRevisions::GetQelmapTime() const {
    std::lock_guard guard(m_lock);
    return m_qelmapTime;
}

int64_t CSoftwareRevisions::GetQelmapSize() const {
    std::lock_guard guard(m_lock);
    return m_nQelmapSize;
}

CTime CSoftwareRevisions::GetNewestScreenTime() const {
    std::lock_guard guard(m_lock);
    return m_newestScreenTime;
}

bool CSoftwareRevisions::AreRevisionsRead() const {
    std::lock_guard guard(m_lock);
    return m_bRevisionsRead;
}

// Returns 1 for a match and also while no full list is loaded, so a missing file raises no
// mismatch; a type without an entry gives 0. Both sides are padded with zeros to three characters,
// so "21" matches a stored "21" but not "210".
int CSoftwareRevisions::IsLatestRevision(int cardType, std::string_view revision) const {
    std::lock_guard guard(m_lock);
    if (!m_bRevisionsRead) {
        return 1;
    }
    const int entry = RevisionEntryOf(cardType);
    if (entry < 0) {
        return 0;
    }
    const auto& stored = m_revisions[static_cast<size_t>(entry)];
    std::array<char, 3> given{};
    std::copy_n(revision.begin(), std::min<size_t>(3, revision.size()), given.begin());
    return std::equal(given.begin(), given.end(), stored.begin()) ? 1 : 0;
}

std::array<char, 4> CSoftwareRevisions::GetLatestRevision(int cardType) const {
    std::lock_guard guard(m_lock);
    const int entry = RevisionEntryOf(cardType);
    if (!m_bRevisionsRead) {
        return {' ', ' ', ' ', '\0'};
    }
    if (entry < 0) {
        return {'?', '?', '?', '\0'};
    }
    const auto& stored = m_revisions[static_cast<size_t>(entry)];
    return {stored[0], stored[1], stored[2], '\0'};
}

// Reads the CAM entry directly, since no card type leads to it. The text is empty when the last
// load found no such line.
std::string CSoftwareRevisions::GetLatestCamRevision() const {
    std::lock_guard guard(m_lock);
    return std::string(m_revisions[7].data());
}
