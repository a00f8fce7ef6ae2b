/*
 * Builds the recorder settings from the profile, keeping the minutes in range and the folder under
 * the root, and turns minutes into a block count.
 */
#include "runtime/core/recorder/CRecorderSettings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"

namespace {

constexpr const char* kSection = "intrecorder";
constexpr const char* kDefaultFolder = "C:\\VEXL\\PROGRAM";

}  // namespace

int CRecorderSettings::Blocks() const {
    // Clamped here too, since minutes is a public field: 30 gives 180 blocks, and 200 is cut to 90
    // and gives 540, the most CRecorderFileInfo tracks.
    return std::clamp(minutes, kMinMinutes, kMaxMinutes) * kBlocksPerMinute;
}

CRecorderSettings CRecorderSettings::Read(const CProfile& profile) {
    CRecorderSettings settings;
    settings.folder = CRootFolder::ProgramPath();
    const CProfileValues values = profile.ReadValues();
    if (!values.Exists()) {
        return settings;
    }
    settings.minutes =
        std::clamp(values.GetInt(kSection, "recorderminutes", kDefaultMinutes), kMinMinutes, kMaxMinutes);
    // A profile without this entry turns full duplex on, whereas a missing profile leaves it off.
    settings.fullDuplex = values.GetInt(kSection, "fullduplexrecording", 1) != 0;
    const std::string folder = values.GetString(kSection, "recorderdir", kDefaultFolder);
    if (const std::optional<std::filesystem::path> mapped = CRootFolder::Map(folder)) {
        settings.folder = *mapped;
    } else {
        LogLine("The recorder folder " + folder +
                " lies outside the root folder; the program folder is used");
    }
    return settings;
}
