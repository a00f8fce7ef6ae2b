#pragma once

#include <filesystem>

class CProfile;

// The internal recorder's settings, section "intrecorder" of the program's
// profile: the length of each ring, the folder of the recorder files and
// whether recording goes on during a playback.
struct CRecorderSettings {
    static constexpr int kDefaultMinutes = 30;
    static constexpr int kMinMinutes = 10;
    static constexpr int kMaxMinutes = 90;
    // One block holds 10 seconds.
    static constexpr int kBlocksPerMinute = 6;

    int minutes = kDefaultMinutes;
    std::filesystem::path folder;
    bool fullDuplex = false;

    // Blocks of each ring: the minutes (10 to 90) in 10-second blocks.
    int Blocks() const;

    // Reads the settings. Without the profile: 30 minutes, the program
    // folder, no full duplex. The folder ("recorderdir", a Windows path)
    // lies under the root folder; one outside it falls back to the program
    // folder (and is logged).
    static CRecorderSettings Read(const CProfile& profile);
};
