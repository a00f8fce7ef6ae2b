#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Reads an Intel HEX text file (the CAM's CPLD image) into a buffer that is
// cleared first. Data records (type 0) are stored at the extended linear
// address (type 4) plus their own address; other record types are skipped,
// as are lines too short to be a record; reading ends at the end-of-file
// record (":00000001FF") or the end of the file. The first data byte whose
// address reaches the buffer's size ends the reading: the bytes before it
// stay. Every record's checksum (the two's complement of the sum of its
// bytes) is verified: a record that is malformed or whose checksum is wrong
// fails the whole read with a log line, since a damaged image must never
// reach the module.
// Returns 1 when the file was read, 0 when it could not be opened or held a
// bad record.
int ReadIntelHexFile(const std::filesystem::path& path, std::span<uint8_t> buffer);

// The bytes of one Intel HEX record line (without its line end), from its
// count to its checksum: hexadecimal digits of either case, at least as
// many as its count asks for (more are not looked at), and a checksum that
// makes the bytes sum to 0. Nothing, with `why` set to a short reason, for
// a line that is no such record.
std::optional<std::vector<uint8_t>> DecodeIntelHexRecord(std::string_view line, const char** why);
