/*
 * Turns the command line into a plain record of options and tests whether a root folder can be
 * used. CCommandLine does the parsing from a table of known options; the argc/argv form only
 * repacks its input and calls the vector form. Callers look at the action first, since the option
 * fields are filled only for Action::Run. CheckRootFolder works apart from the parsing and answers
 * in text.
 */
#include "runtime/core/app/CProgramOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

CProgramOptions CProgramOptions::Parse(const std::vector<std::string>& arguments) {
    // The first list holds the options that take a value, the second the plain flags. The table is
    // static, so it is built on the first call and shared by later ones.
    static const CCommandLine::COptionSet kOptions{
        {{"--root", "a folder"}, {"--device", "a socket path"}, {"--sound-input", "a sound file"}},
        {"--demo", "--set-service-password"},
        false};
    const CCommandLine line = CCommandLine::Parse(kOptions, arguments);
    CProgramOptions options;
    options.action = line.GetAction();
    options.error = line.Error();
    // For any other action the record goes back with its option fields at their defaults, so an
    // empty root here does not tell whether --root was given.
    if (options.action != Action::Run) {
        return options;
    }
    options.root = line.Value("--root").value_or(std::string());
    options.demo = line.Flag("--demo");
    options.setServicePassword = line.Flag("--set-service-password");
    options.device = line.Value("--device").value_or(std::string());
    options.soundInput = line.Value("--sound-input").value_or(std::string());
    return options;
}

CProgramOptions CProgramOptions::Parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // argv[0] is the program name, so an argc of 1 gives an empty list.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return Parse(arguments);
}

std::string CProgramOptions::Usage() {
    return "usage: kelvont [--root DIR] [--demo] [--device PATH] [--sound-input FILE]\n"
           "               [--set-service-password]\n"
           "The operator-position program of the dispatch console.\n"
           "  --root DIR     the configuration root folder (default $VEXL_ROOT, else ~/VEXL)\n"
           "  --demo         run in Demo Mode when no card device answers, without asking\n"
           "  --device PATH  the card device socket (default $VEXL_CICDEV, else /run/vexl/cicdev)\n"
           "  --sound-input FILE\n"
           "                 run on a sound card in memory whose input hears FILE (a sound file,\n"
           "                 stereo: select audio left, telephone audio right) over and over\n"
           "  --set-service-password\n"
           "                 read the service login's password without echo and keep only its\n"
           "                 hash in kelvont.ini (an empty password turns the service login off)\n"
           "  --help         print this text and exit\n"
           "  --version      print the program's version and exit\n"
           "SIGTERM and SIGINT end the program as its Exit command does.\n";
}

std::string CProgramOptions::VersionLine() {
    return CCommandLine::VersionLine("kelvont");
}

std::string CheckRootFolder(const fs::path& root) {
    // With an error_code the status call reports failure by value instead of throwing.
    std::error_code error;
    const fs::file_status status = fs::status(root, error);
    if (error) {
        return "cannot read the root folder " + root.string() + ": " + error.message();
    }
    if (!fs::is_directory(status)) {
        return "the root folder " + root.string() + " is not a folder";
    }
    // R_OK is needed to list a folder and X_OK to reach what is in it; a folder with only one of
    // them is refused.
    if (::access(root.c_str(), R_OK | X_OK) != 0) {
        return "cannot read the root folder " + root.string() + ": " + std::strerror(errno);
    }
    return {};
}
