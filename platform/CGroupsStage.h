#pragma once

#include <filesystem>

// A restore of the configuration that takes effect all at once or not at
// all: a stage folder beside the groups folder starts as a copy of the
// current tree (folders, regular files and links, the links as links), the
// restore writes into it, and
// Commit puts it in the groups folder's place in one exchange and removes
// the old tree. A stage that is not committed is removed with its object,
// so a failure part-way leaves the groups folder as it was.
class CGroupsStage {
public:
    explicit CGroupsStage(std::filesystem::path groups);
    ~CGroupsStage();
    CGroupsStage(const CGroupsStage&) = delete;
    CGroupsStage& operator=(const CGroupsStage&) = delete;

    // Makes the stage and copies the current tree into it; false when it
    // cannot (nothing is left behind).
    bool Begin();
    // The stage folder; empty before Begin.
    const std::filesystem::path& Path() const { return m_stage; }
    // The place in the stage of a path below the groups folder; empty for
    // one outside it.
    std::filesystem::path InStage(const std::filesystem::path& underGroups) const;
    // Exchanges the stage with the groups folder and removes the old tree.
    bool Commit();

private:
    std::filesystem::path m_groups;
    std::filesystem::path m_stage;
    bool m_committed = false;
};
