/*
 * Binds each macro file to its global map and the classes its entries may have, and loads and
 * saves through that table. Loading fills the map from the file, then checks each entry's class
 * and removes the ones that don't fit. A map therefore holds only its own kinds of entry once
 * LoadMacroFile returns.
 */
#include "model/macros/MacroFiles.h"

#include <array>
#include <string>
#include <vector>

#include "model/MacroMaps.h"
#include "model/macros/CEncoderProgramItem.h"
#include "model/macros/CMacroRunModeItem.h"
#include "model/macros/CSelObArray.h"
#include "model/macros/CSelectGroupInfo.h"
#include "model/macros/CSelectGroupItem.h"
#include "model/macros/CVolumeMacroItem.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

const std::array<CMacroFile, 4> kMacroFiles = {{
    {"ENCPAGE.MAC", &theEncoderProgramMap, {RUNTIME_CLASS(CEncoderProgramItem), nullptr}},
    {"SELGRPS.MAC", &theSelectGroupMap, {RUNTIME_CLASS(CSelObArray), RUNTIME_CLASS(CSelectGroupItem)}},
    {"RTMACRO.MAC", &theRunMacroMap, {RUNTIME_CLASS(CMacroRunModeItem), nullptr}},
    {"VUMACRO.MAC", &theVolumeMacroMap, {RUNTIME_CLASS(CVolumeMacroItem), nullptr}},
}};

// IsKindOf also accepts classes derived from a listed one. A null value belongs to no file, so
// empty entries are dropped as foreign.
bool IsOfFileClass(const CMacroFile& file, const CObject* value) {
    if (value == nullptr) {
        return false;
    }
    for (const CRuntimeClass* cls : file.valueClasses) {
        if (cls != nullptr && value->IsKindOf(cls)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const CMacroFile> MacroFiles() {
    return kMacroFiles;
}

int LoadMacroFile(const CMacroFile& file, const std::filesystem::path& groupFolder) {
    const std::filesystem::path path = ResolveCaseInsensitive(groupFolder, file.fileName);
    int result = file.map->LoadFile(path.string());
    // The users of each map expect its own classes only: anything else in
    // the file is dropped here rather than met later by a key handler.
    std::vector<std::string> foreign;
    // Keys are collected first and removed afterwards, since removing one here would change the
    // map while it is being walked.
    for (const auto& [key, value] : file.map->Entries()) {
        if (!IsOfFileClass(file, value.get())) {
            foreign.push_back(key);
        }
    }
    for (const std::string& key : foreign) {
        file.map->RemoveKey(key);
        // One foreign entry is enough to turn a successful load into 0, though the good entries
        // stay in the map.
        result = 0;
    }
    if (!foreign.empty()) {
        LogRefusedFile(path, std::to_string(foreign.size()) + " entries of another kind dropped");
    }
    return result;
}

int LoadMacroFiles(const std::filesystem::path& groupFolder) {
    int loaded = 0;
    for (const CMacroFile& file : kMacroFiles) {
        // A failing file doesn't stop the others: with one of the four missing and the rest good,
        // the sum is 3.
        loaded += LoadMacroFile(file, groupFolder);
    }
    return loaded;
}

int SaveMacroFile(const CMacroFile& file, const std::filesystem::path& groupFolder) {
    return file.map->SaveFile(ResolveCaseInsensitive(groupFolder, file.fileName).string());
}
