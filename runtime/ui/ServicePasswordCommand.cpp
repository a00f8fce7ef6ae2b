/*
 * Reads a password from standard input, a second time for comparison when that is a terminal, and
 * has COperatorLogin store it in the program's profile. Prompts and results go to stderr. Nothing
 * is stored unless the reading and the comparison succeed.
 */
#include "runtime/ui/ServicePasswordCommand.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/CProfile.h"
#include "runtime/core/app/COperatorLogin.h"

namespace {

// One line from standard input; the terminal's echo is off meanwhile.
bool ReadHidden(const char* prompt, std::string& out) {
    const bool tty = ::isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (tty) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, out));
    // Restored even when the read failed, because terminal settings outlast the process.
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The operator's Enter was not echoed, so the line break is written here.
        std::fputs("\n", stderr);
    }
    return read;
}

// clear() alone resets the length without overwriting the buffer.
void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

int SetServicePasswordFromTerminal() {
    std::string password;
    if (!ReadHidden("Service password: ", password)) {
        std::fputs("kelvont: no password read\n", stderr);
        return 1;
    }
    if (::isatty(STDIN_FILENO) != 0) {
        std::string again;
        // A failed second read counts as a difference.
        const bool same = ReadHidden("Again: ", again) && again == password;
        Wipe(again);
        if (!same) {
            Wipe(password);
            std::fputs("kelvont: the two passwords differ; nothing changed\n", stderr);
            return 1;
        }
    }
    const CProfile profile = CProfile::ProgramProfile();
    // Taken before Wipe empties the password, since the closing message depends on it.
    const bool off = password.empty();
    const bool written = COperatorLogin::SetServicePassword(profile, password);
    Wipe(password);
    if (!written) {
        std::fprintf(stderr, "kelvont: %s cannot be written\n", profile.Path().c_str());
        return 1;
    }
    std::fprintf(
        stderr,
        off ? "kelvont: service login turned off in %s\n" : "kelvont: service password hash kept in %s\n",
        profile.Path().c_str());
    return 0;
}
