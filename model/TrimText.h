#pragma once

#include <cstddef>
#include <string>

// Trims a text in place: removes leading blanks (space characters only),
// then trailing blanks, then replaces every CR and LF left by a blank.
// Returns the resulting length. A text that ends with a line break keeps
// one blank for each of its CR and LF characters.
size_t TrimText(std::string& text);
// The same on a terminated character buffer.
size_t TrimText(char* text);
