#include "runtime/core/app/CProgramOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The value of an option that takes one: "--opt=VALUE", or the next
// argument. Nothing when the option is not `name`; `missing` when it is but
// has no value.
std::optional<std::string> TakeValue(const std::vector<std::string>& arguments, size_t& i,
                                     std::string_view name, bool& missing) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            missing = true;
            return std::string();
        }
        return arguments[++i];
    }
    if (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

CProgramOptions Fail(std::string error) {
    CProgramOptions options;
    options.action = CProgramOptions::Action::Error;
    options.error = std::move(error);
    return options;
}

}  // namespace

CProgramOptions CProgramOptions::Parse(const std::vector<std::string>& arguments) {
    CProgramOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.action = Action::Help;
            return options;
        }
        if (argument == "--version") {
            options.action = Action::Version;
            return options;
        }
        if (argument == "--demo") {
            options.demo = true;
            continue;
        }
        bool missing = false;
        if (auto root = TakeValue(arguments, i, "--root", missing)) {
            if (missing || root->empty()) {
                return Fail("option --root needs a folder");
            }
            options.root = *root;
            continue;
        }
        if (auto device = TakeValue(arguments, i, "--device", missing)) {
            if (missing || device->empty()) {
                return Fail("option --device needs a socket path");
            }
            options.device = *device;
            continue;
        }
        if (!argument.empty() && argument.front() == '-') {
            return Fail("unknown option " + argument);
        }
        return Fail("unexpected argument " + argument);
    }
    return options;
}

CProgramOptions CProgramOptions::Parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return Parse(arguments);
}

std::string CProgramOptions::Usage() {
    return "usage: kelvont [--root DIR] [--demo] [--device PATH]\n"
           "The operator-position program of the dispatch console.\n"
           "  --root DIR     the configuration root folder (default $VEXL_ROOT, else ~/VEXL)\n"
           "  --demo         run in Demo Mode when no card device answers, without asking\n"
           "  --device PATH  the card device socket (default $VEXL_CICDEV, else /run/vexl/cicdev)\n"
           "  --help         print this text and exit\n"
           "  --version      print the program's version and exit\n"
           "SIGTERM and SIGINT end the program as its Exit command does.\n";
}

std::string CProgramOptions::VersionLine() {
    return std::string("kelvont ") + VEXL_VERSION_STRING + "\n";
}

std::string CheckRootFolder(const fs::path& root) {
    std::error_code error;
    const fs::file_status status = fs::status(root, error);
    if (error) {
        return "cannot read the root folder " + root.string() + ": " + error.message();
    }
    if (!fs::is_directory(status)) {
        return "the root folder " + root.string() + " is not a folder";
    }
    if (::access(root.c_str(), R_OK | X_OK) != 0) {
        return "cannot read the root folder " + root.string() + ": " + std::strerror(errno);
    }
    return {};
}
