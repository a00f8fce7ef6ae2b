#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/CTime.h"

// The latest card software revisions of "qelsoft.rev" and what the
// start-up found of the system map file and the screen files, for the
// version checks. Accessors hold the store's lock for the access itself;
// the files are read before it is taken.
class CSoftwareRevisions {
public:
    static constexpr int kRevisionEntries = 8;

    // qelsoft.rev: up to 8 lines "KEY VERSION"; the revisions count only when
    // all 8 lines were read. Then the time and size of "qelmap.dat" and the
    // newest time of the "*.scn" files of the group folders, all from the
    // root folder.
    void LoadSoftwareRevisions(const std::string& path = DefaultRevisionsPath());
    static std::string DefaultRevisionsPath();
    int IsLatestRevision(int cardType, std::string_view revision) const;
    // The three characters of the type's latest revision and a terminating
    // zero: blanks until the revisions are read, "???" for a type without one.
    std::array<char, 4> GetLatestRevision(int cardType) const;
    std::string GetLatestCamRevision() const;
    bool AreRevisionsRead() const;
    // What LoadSoftwareRevisions found of the system map file and the
    // screen files (time 0 and size 0 when absent).
    CTime GetQelmapTime() const;
    int64_t GetQelmapSize() const;
    CTime GetNewestScreenTime() const;
    // The QEL programming file of the version information: the system map.
    CTime GetQelProgrammingFileTime() const { return GetQelmapTime(); }

private:
    mutable std::mutex m_lock;
    bool m_bRevisionsRead = false;
    std::array<std::array<char, 4>, kRevisionEntries> m_revisions{};
    CTime m_qelmapTime;
    int64_t m_nQelmapSize = 0;
    CTime m_newestScreenTime;
};
