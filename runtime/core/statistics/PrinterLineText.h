#pragma once

#include <string>
#include <string_view>

// The screen form of a line built for a dot-matrix printer: each carriage
// return becomes a line feed and the other characters that are not
// printable (the printer's control characters) are dropped.
inline std::string PrinterLineToScreen(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r') {
            text.push_back('\n');
        } else if (byte >= 0x20 && byte < 0x7F) {
            text.push_back(c);
        }
    }
    return text;
}

// Appends a line to a text file's content as the system's text files hold
// it: the line, then a line end, every line feed written as CR LF.
inline void AppendTextFileLine(std::string& text, std::string_view line) {
    for (const char c : line) {
        if (c == '\n') {
            text += "\r\n";
        } else {
            text.push_back(c);
        }
    }
    text += "\r\n";
}
