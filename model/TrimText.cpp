/*
 * Trims by finding the first and last non-space characters and cutting out what lies between.
 */
#include "model/TrimText.h"

#include <algorithm>
#include <cstring>

size_t TrimText(std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return 0;
    }
    const size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.size();
}

size_t TrimText(char* text) {
    std::string s(text);
    const size_t n = TrimText(s);
    // The result is never longer than the input, so it fits; n + 1 includes the terminator.
    std::memcpy(text, s.c_str(), n + 1);
    return n;
}
