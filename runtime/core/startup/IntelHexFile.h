#pragma once

#include <cstdint>
#include <span>
#include <string>

// Reads an Intel HEX text file into a buffer: the buffer is cleared, then
// every data record is stored at its address (plus the base an extended
// linear address record sets); reading stops at the end-of-file record or
// at the first byte that would lie beyond the buffer. 1 when the file was
// read, 0 when it could not be opened or a record is damaged.
int ReadIntelHexFile(const std::string& path, std::span<uint8_t> buffer);
