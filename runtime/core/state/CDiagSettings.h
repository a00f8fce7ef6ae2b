#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

// The position's diagnostic settings (nine 32-bit switches) and the
// technician's password, kept in "diagset.set". Accessors hold the store's
// lock for the access itself; the file is read before the lock is taken
// and written after what it holds was copied under it.
class CDiagSettings {
public:
    static constexpr int kDiagSettingsSize = 36;
    static constexpr int kDiagPasswordSize = 10;

    // The alarm tone is on, every other setting off.
    CDiagSettings();

    std::array<uint8_t, kDiagSettingsSize> GetDiagSettings() const;
    void SetDiagSettings(std::span<const uint8_t, kDiagSettingsSize> source);
    std::array<uint8_t, kDiagPasswordSize> GetDiagPassword() const;
    void SetDiagPassword(std::span<const uint8_t, kDiagPasswordSize> source);
    int IsCardPollingEnabled() const { return DiagSetting(0); }
    int IsTrcAudioTestEnabled() const { return DiagSetting(1); }
    int IsAudioBusTestEnabled() const { return DiagSetting(2); }
    int IsGscBusTestEnabled() const { return DiagSetting(3); }
    int IsAlarmToneEnabled() const { return DiagSetting(4); }
    int IsRedundantSwitchingEnabled() const { return DiagSetting(5); }
    int GetDiagSetting(int index) const { return DiagSetting(index); }
    // diagset.set: the 10-byte password, then the 36 bytes of settings. The
    // file holds a secret, so it is written owner-only; a short file
    // changes nothing. Paths are the caller's (default: the groups folder).
    int LoadDiagSettings(const std::string& path = DefaultDiagSettingsPath());
    int SaveDiagSettings(const std::string& path = DefaultDiagSettingsPath());
    static std::string DefaultDiagSettingsPath();

private:
    int DiagSetting(int index) const;

    mutable std::mutex m_lock;
    // Serialises the saves of diagset.set; never held with m_lock around file I/O.
    std::mutex m_diagFileLock;
    std::array<uint8_t, kDiagSettingsSize> m_diagSettings{};
    std::array<uint8_t, kDiagPasswordSize> m_diagPassword{};
};
