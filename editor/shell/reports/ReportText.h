#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text building shared by the configuration reports. Every number goes
// through the C library's formatting in the "C" numeric locale the editor
// runs in, so the columns of a report are the same on every machine.

using ReportLines = std::vector<std::string>;

// printf into a string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The first `width` characters of a text.
std::string Cut(std::string_view text, size_t width);
// The text cut to `width` characters and padded with blanks to `width`.
std::string CutPad(std::string_view text, size_t width);
// A run of `count` copies of a character.
std::string Repeat(char c, size_t count);

// "Yes" when the value is 1, else "No".
std::string YesNoText(int value);
// "Yes" for any flag that is set, else "No".
std::string YesNoFlag(int flag);
// "Unselect" for 0, else "Aux <n>".
std::string SpeakerText(int n);
// 0 "Admin. Sound", 1 "E911 Sound", any other "Sound <n + 1>".
std::string RingSoundText(int n);
// "Ground" for a set flag, else "Loop".
std::string StartMethodText(int flag);
// Serial speeds by index: 300 to 4800, anything else 9600.
std::string BaudRateText(int n);
// A position relay port: 12 "Tel 1", above 12 "Tel 2", else the port + 1.
std::string RelayPortText(int n);
