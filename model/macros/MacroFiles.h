#pragma once

#include <filesystem>
#include <span>

class CSerMapStringToOb;
struct CRuntimeClass;

// The four macro files of a screen group and the global maps that hold them.
struct CMacroFile {
    const char* fileName;
    CSerMapStringToOb* map;
    // The classes an entry of the file may be of (null ends the list).
    const CRuntimeClass* valueClasses[2];
};

// "ENCPAGE.MAC" (theEncoderProgramMap), "SELGRPS.MAC" (theSelectGroupMap),
// "RTMACRO.MAC" (theRunMacroMap), "VUMACRO.MAC" (theVolumeMacroMap), in the
// order the position program loads them.
std::span<const CMacroFile> MacroFiles();

// Loads one macro file from a group folder into its map (emptied first).
// Entries of a class the file does not hold, and empty entries, are
// dropped. 1 when the file was read whole and every entry was of its class;
// 0 when it is missing (the map then keeps what it held), damaged (the map
// holds the entries read before the damage) or held foreign entries.
int LoadMacroFile(const CMacroFile& file, const std::filesystem::path& groupFolder);
// Loads the four files; returns how many loaded with result 1.
int LoadMacroFiles(const std::filesystem::path& groupFolder);
// Saves one macro map to its file in a group folder atomically; 1 or 0.
int SaveMacroFile(const CMacroFile& file, const std::filesystem::path& groupFolder);
