#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/CCommandLine.h"

// The position program's command line:
//   kelvont [--root DIR] [--demo] [--device PATH] [--sound-input FILE] [--help] [--version]
// Parsed before any window or thread exists, so that a bad option or an
// unreadable root ends the program with a clear message and no side effect.
struct CProgramOptions {
    using Action = CCommandLine::Action;

    // Exit statuses besides 0.
    static constexpr int kUnreadableRoot = CCommandLine::kUnreadableRoot;
    static constexpr int kBadOption = CCommandLine::kBadOption;

    Action action = Action::Run;
    std::filesystem::path root;       // empty: $VEXL_ROOT, else ~/VEXL
    bool demo = false;                // answer the no-device question with Demo Mode
    bool setServicePassword = false;  // set the service login's password and exit
    std::string device;               // the card device socket; empty: the default
    std::string soundInput;           // a sound file the in-memory sound card's input hears
    std::string error;                // what was wrong, for Action::Error

    // Reads the arguments after the program name. "--opt VALUE" and
    // "--opt=VALUE" are both taken; a later option overrides an earlier one.
    static CProgramOptions Parse(const std::vector<std::string>& arguments);
    static CProgramOptions Parse(int argc, const char* const* argv);

    // The usage text printed by --help.
    static std::string Usage();
    // The line printed by --version.
    static std::string VersionLine();
};

// Checks that `root` is a folder this process can list and enter; an empty
// text when it is, else a message naming the folder and the reason.
std::string CheckRootFolder(const std::filesystem::path& root);
