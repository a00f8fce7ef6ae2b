#include "runtime/core/state/CDiagSettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

CDiagSettings::CDiagSettings() {
    m_diagSettings[4 * 4] = 1;  // the alarm tone is on by default
}

std::array<uint8_t, CDiagSettings::kDiagSettingsSize> CDiagSettings::GetDiagSettings() const {
    std::lock_guard guard(m_lock);
    return m_diagSettings;
}

void CDiagSettings::SetDiagSettings(std::span<const uint8_t, kDiagSettingsSize> source) {
    std::lock_guard guard(m_lock);
    std::copy(source.begin(), source.end(), m_diagSettings.begin());
}

std::array<uint8_t, CDiagSettings::kDiagPasswordSize> CDiagSettings::GetDiagPassword() const {
    std::lock_guard guard(m_lock);
    return m_diagPassword;
}

void CDiagSettings::SetDiagPassword(std::span<const uint8_t, kDiagPasswordSize> source) {
    std::lock_guard guard(m_lock);
    std::copy(source.begin(), source.end(), m_diagPassword.begin());
}

int CDiagSettings::DiagSetting(int index) const {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= kDiagSettingsSize / 4) {
        return 0;
    }
    int32_t value = 0;
    std::memcpy(&value, m_diagSettings.data() + index * 4, 4);  // stored as the machine's ints
    return value;
}

std::string CDiagSettings::DefaultDiagSettingsPath() {
    const auto mapped = CRootFolder::Map("c:\\vexl\\groups\\diagset.set");
    return mapped ? mapped->string() : std::string();
}

int CDiagSettings::LoadDiagSettings(const std::string& path) {
    // The file is read before the lock is taken and copied in under it: no
    // accessor waits for a disk.
    std::vector<uint8_t> bytes;
    if (!ReadFileToLoad(path, bytes, kDiagPasswordSize + kDiagSettingsSize)) {
        return 0;
    }
    std::lock_guard guard(m_lock);
    std::copy_n(bytes.begin(), kDiagPasswordSize, m_diagPassword.begin());
    std::copy_n(bytes.begin() + kDiagPasswordSize, kDiagSettingsSize, m_diagSettings.begin());
    return 1;
}

int CDiagSettings::SaveDiagSettings(const std::string& path) {
    // Saves follow one another, so the file holds the settings of the last
    // one; the state is copied under its lock and written outside it.
    std::lock_guard saving(m_diagFileLock);
    std::vector<uint8_t> bytes;
    {
        std::lock_guard guard(m_lock);
        bytes.insert(bytes.end(), m_diagPassword.begin(), m_diagPassword.end());
        bytes.insert(bytes.end(), m_diagSettings.begin(), m_diagSettings.end());
    }
    return SaveFileAtomically(path, bytes, true) ? 1 : 0;
}
