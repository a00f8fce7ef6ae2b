#pragma once

#include <string>
#include <string_view>

// Stored texts are bytes in the Windows-1252 code page. These convert them to
// and from UTF-8 at the edges (GUI, terminals, logs). Bytes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D have no character in the code page and map to the C1
// controls of the same value, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);
// Characters outside the code page become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view text);
