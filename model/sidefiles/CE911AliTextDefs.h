#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/sidefiles/CE911AliField.h"
#include "platform/CObject.h"

// Where each named field lies in the ALI text: "c:\vexl\groups\AliDefs.dat".
// Block (the whole file): DWORD 1 (read and ignored), DWORD total length,
// then the string map block: count, then per entry the field name and the
// CE911AliField as an object record. Loading adds to the fields held; the
// readers load into a new, empty object.
class CE911AliTextDefs : public CObject {
    DECLARE_SERIAL_CLASS(CE911AliTextDefs)
public:
    using Map = std::map<std::string, std::unique_ptr<CE911AliField>, std::less<>>;

    static constexpr int32_t kMaxTextLength = 511;

    CE911AliTextDefs() = default;
    CE911AliTextDefs(const CE911AliTextDefs&) = delete;
    CE911AliTextDefs& operator=(const CE911AliTextDefs&) = delete;

    void Serialize(CArchive& ar) override;

    // Reads "c:\vexl\groups\AliDefs.dat" (or a given file) into this object.
    // 1 on success; 0 when the file cannot be opened or is damaged (the
    // fields read before the damage are then held).
    int Load();
    int LoadFile(const std::filesystem::path& path);
    // Where Load reads: the layout file under the root; none without a root.
    static std::optional<std::filesystem::path> FilePath();
    // Writes the definitions atomically; 1 on success, 0 leaves the old file.
    int Save();
    int SaveFile(const std::filesystem::path& path);

    // The first field, in key order, whose field number is `fieldNumber`.
    CE911AliField* FindField(int32_t fieldNumber) const;
    // The text of a field number in an ALI text; empty when no field has it.
    std::string CutField(std::string_view aliText, int32_t fieldNumber) const;
    // Whether positions start to start + length - 1 share one with a field
    // of another name.
    bool Overlaps(std::string_view name, int32_t start, int32_t length) const;
    // Stores a field under its name, replacing one held under it.
    void SetField(std::unique_ptr<CE911AliField> field);

    int32_t m_nTotalLength = kMaxTextLength;
    Map m_fields;
};
