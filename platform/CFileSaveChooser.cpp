/*
 * Sends each file question to one process-wide host shared under a lock; with no host there, the
 * answer is a cancel. The scripted host guards its queue and its record of requests with a lock of
 * its own.
 */
#include "platform/CFileSaveChooser.h"

#include <utility>

namespace {

std::mutex g_fileSaveHostLock;
std::shared_ptr<CFileSaveHost> g_fileSaveHost;

}  // namespace

std::optional<std::filesystem::path> CFileSaveChooser::Ask(const CFileSaveRequest& request) {
    // This copy keeps the host alive if Install replaces it during the question, and the lock is
    // free while the host waits.
    std::shared_ptr<CFileSaveHost> host;
    {
        std::lock_guard guard(g_fileSaveHostLock);
        host = g_fileSaveHost;
    }
    return host ? host->AskSaveFile(request) : std::nullopt;
}

std::shared_ptr<CFileSaveHost> CFileSaveChooser::Install(std::shared_ptr<CFileSaveHost> host) {
    std::lock_guard guard(g_fileSaveHostLock);
    return std::exchange(g_fileSaveHost, std::move(host));
}

std::optional<std::filesystem::path> CScriptedFileSaveHost::AskSaveFile(const CFileSaveRequest& request) {
    {
        std::lock_guard guard(m_lock);
        m_asked.push_back(request);
        if (!m_files.empty()) {
            std::filesystem::path path = std::move(m_files.front());
            m_files.pop_front();
            return path;
        }
    }
    // Called after the lock is released, so the callback can use Asked or SetNextFile without
    // deadlock.
    if (m_unscripted) {
        m_unscripted(request);
    }
    return std::nullopt;
}

void CScriptedFileSaveHost::SetNextFile(std::filesystem::path path) {
    std::lock_guard guard(m_lock);
    m_files.push_back(std::move(path));
}

std::vector<CFileSaveRequest> CScriptedFileSaveHost::Asked() const {
    std::lock_guard guard(m_lock);
    return m_asked;
}

size_t CScriptedFileSaveHost::PendingFiles() const {
    std::lock_guard guard(m_lock);
    return m_files.size();
}
