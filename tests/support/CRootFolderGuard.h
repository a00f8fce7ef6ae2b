#pragma once

#include <filesystem>

#include "platform/CRootFolder.h"

// Makes a folder the root folder for the life of the guard and puts the
// previous root back, also when an assertion ends the test early.
class CRootFolderGuard {
public:
    explicit CRootFolderGuard(const std::filesystem::path& root) : m_previous(CRootFolder::Get()) {
        CRootFolder::Set(root);
    }
    ~CRootFolderGuard() { CRootFolder::Set(m_previous); }
    CRootFolderGuard(const CRootFolderGuard&) = delete;
    CRootFolderGuard& operator=(const CRootFolderGuard&) = delete;

private:
    std::filesystem::path m_previous;
};
