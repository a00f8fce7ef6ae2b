/*
 * Stores and recalls listening set-ups, with the key caption as the link between key, map entry
 * and registry. A long press fills the map entry and writes the map to disk; a short press looks
 * the entry up and applies it. The map is shared by the keys, so two keys with the same caption
 * work on the same entry.
 */
#include "runtime/keys/radio/CVolumeMacroHndlr.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "model/MacroMaps.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/macros/MacroFiles.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/radio/VolumeMacroOps.h"

IMPLEMENT_SERIAL_CLASS(CVolumeMacroHndlr, CSustainKeyPressHndlr, 0)

namespace {

constexpr std::string_view kVolumeMacroFile = "VUMACRO.MAC";

// Null both for an unknown caption and for an entry of another type.
CVolumeMacroItem* StoredItem(std::string_view caption) {
    return dynamic_cast<CVolumeMacroItem*>(theVolumeMacroMap.Lookup(caption));
}

void SaveVolumeMacros() {
    const std::filesystem::path path = CurrentGroupFilePath(kVolumeMacroFile);
    if (path.empty()) {
        return;
    }
    // The file record is found by the address of its map; without a current group path nothing is
    // written.
    for (const CMacroFile& file : MacroFiles()) {
        if (file.map == &theVolumeMacroMap) {
            SaveMacroFile(file, path.parent_path());
        }
    }
}

}  // namespace

void CVolumeMacroHndlr::RegisterHandler() {
    if (const char* caption = GetKeyCaption(); caption != nullptr && *caption != '\0') {
        NamedMacroRegistry().Set(caption, this);
    }
    // The base registration runs with or without a caption.
    CSustainKeyPressHndlr::RegisterHandler();
}

int CVolumeMacroHndlr::OnShortPress(CKeyView*, int, CCanvas*, int) {
    const std::string_view caption = GetCaptionCopy();
    if (!caption.empty()) {
        if (CVolumeMacroItem* item = StoredItem(caption)) {
            VolumeMacro::Apply(*item, false);
        }
    }
    return 1;
}

void CVolumeMacroHndlr::OnLongPress() {
    const std::string_view caption = GetCaptionCopy();
    if (caption.empty()) {
        return;
    }
    if (CVolumeMacroItem* item = StoredItem(caption)) {
        VolumeMacro::CaptureCurrent(*item, true);
    } else {
        // The new item is filled before the map takes ownership of it; an existing one is
        // overwritten in place.
        auto created = std::make_unique<CVolumeMacroItem>();
        VolumeMacro::CaptureCurrent(*created, true);
        theVolumeMacroMap.SetAt(caption, std::move(created));
    }
    SaveVolumeMacros();
}
