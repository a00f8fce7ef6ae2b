#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include <QFont>
#include <QString>

// The caption of the diagnostics' message boxes.
inline constexpr const char* kDiagMessageCaption = "KelvoNT";

// The short name of a card type, blank-padded to 7 characters: "TRC    ",
// "PIC    ", "TRI    ", "CIC    ", "ADC    ", "TEL    " (TR-TEL), "QPL    ",
// "QTI    ", and "Unknown" for any other type.
const char* CardTypeShortName(int cardType);

// printf into a string (the diagnostics' fixed-width columns).
template <class... TArgs>
std::string FormatDiag(const char* format, TArgs... args) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n < 0) {
        return {};
    }
    return std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

// A text file of the help folder "c:\vexl\program\errhelp\", at most
// `maxBytes` of it (0: all of it, up to 1 MB); empty when it is missing or
// cannot be read.
std::string ReadHelpFile(std::string_view fileName, size_t maxBytes);

// A help text for a text control: the program's 8-bit characters, line
// ends of either kind.
QString HelpTextToQString(const std::string& text);

// The fixed-width font of the diagnostics' column lists.
QFont DiagListFont();
