/*
 * Formats the numbers, flags and codes of the reports as text. Printf does the general work, and
 * the small functions after it map stored values to fixed wording without keeping any state.
 */
#include "editor/shell/reports/ReportText.h"

#include <cstdarg>
#include <cstdio>

std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy, made beforehand.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (size > 0) {
        // One extra character leaves room for the terminator vsnprintf writes; the second resize
        // drops it again. An empty result or a formatting error (negative size) skips this and
        // returns an empty string.
        text.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(size));
    }
    va_end(again);
    return text;
}

std::string Cut(std::string_view text, size_t width) {
    // substr stops at the end of the text, so a width beyond it is allowed.
    return std::string(text.substr(0, width));
}

std::string CutPad(std::string_view text, size_t width) {
    std::string cut = Cut(text, width);
    cut.resize(width, ' ');
    return cut;
}

std::string Repeat(char c, size_t count) {
    return std::string(count, c);
}

std::string YesNoText(int value) {
    return value == 1 ? "Yes" : "No";
}

std::string YesNoFlag(int flag) {
    return flag != 0 ? "Yes" : "No";
}

std::string SpeakerText(int n) {
    return n == 0 ? std::string("Unselect") : Printf("Aux %d", n);
}

std::string RingSoundText(int n) {
    if (n == 0) {
        return "Admin. Sound";
    }
    if (n == 1) {
        return "E911 Sound";
    }
    // Numbers from 2 up print one higher: 2 gives "Sound 3".
    return Printf("Sound %d", n + 1);
}

std::string StartMethodText(int flag) {
    return flag != 0 ? "Ground" : "Loop";
}

std::string BaudRateText(int n) {
    switch (n) {
        case 0:
            return "300";
        case 1:
            return "600";
        case 2:
            return "1200";
        case 3:
            return "2400";
        case 4:
            return "4800";
        default:
            return "9600";
    }
}

std::string RelayPortText(int n) {
    if (n > 11) {
        return n == 12 ? "Tel 1" : "Tel 2";
    }
    return Printf("%d", n + 1);
}
