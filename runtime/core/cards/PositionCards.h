#pragma once

#include <cstdint>
#include <filesystem>

class CCardDef;
class CPodInfo;

// The cards of the positions in the card table's position map, by position
// address (card index).

// The card at a position address; null when none.
CCardDef* PositionCard(uint16_t address);
// The settings of the PIC at a position address; null when the address has
// no PIC there.
CPodInfo* PositionPicInfo(uint16_t address);

// lassign.set: a PIC's 64 line assignment records of 12 bytes.
inline constexpr int kLineAssignmentRecords = 64;
// Reads the 64 records into the PIC at the address, each stored at the
// number it carries (numbers beyond 63 are skipped). A missing or short
// file, or no PIC there, changes nothing; 1 when the records were taken.
int LoadPicLineAssignments(const std::filesystem::path& path, uint16_t address);
// Writes the 64 records of the PIC at the address in number order; nothing
// without a PIC there. 1 when written.
int SavePicLineAssignments(const std::filesystem::path& path, uint16_t address);
