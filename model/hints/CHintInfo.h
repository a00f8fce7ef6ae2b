#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "model/hints/CHintData.h"
#include "platform/CObject.h"

// The texts of one hint file ("OPFN00.DAT" by function type, "OPFN01.DAT"
// by setup sheet section): hint number -> text object, owned, kept sorted
// so that every save writes the same order.
//
// File layout (one archive, the whole file): DWORD 1, the entry count, then
// per entry the WORD hint number and the text as an object record.
class CHintInfo : public CObject {
    DECLARE_SERIAL_CLASS(CHintInfo)
public:
    using HintMap = std::map<uint16_t, std::unique_ptr<CHintData>, std::less<>>;

    CHintInfo() = default;
    CHintInfo(const CHintInfo&) = delete;
    CHintInfo& operator=(const CHintInfo&) = delete;

    // On load the map is emptied after the version word; entries read before
    // a fault stay (a number read twice keeps the later text).
    void Serialize(CArchive& ar) override;
    void Store(CArchive& ar) const;

    // The text under a number; null when none.
    const CHintData* Find(uint16_t number) const;

    HintMap m_hints;
    // The last load failed part-way: what the map holds is not the file's
    // whole content, so it is never written back.
    bool m_bLoadFailed = false;
};

// Reads a hint file into a map. False when the file cannot be opened (the
// map is left as it was) or is damaged (the texts read before the fault stay).
bool LoadHints(CHintInfo& hints, const std::filesystem::path& path);
// Writes a map to its file atomically. False on a write failure (the old
// file stays) and for a map whose load failed part-way (nothing written).
bool SaveHints(const CHintInfo& hints, const std::filesystem::path& path);

// The two hint files of the editor in the program folder.
std::filesystem::path FunctionHintsPath();
std::filesystem::path SetupHintsPath();
