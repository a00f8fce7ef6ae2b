#include "editor/shell/app/CEditorOptions.h"

namespace {

CEditorOptions Fail(std::string error) {
    CEditorOptions options;
    options.action = CEditorOptions::Action::Error;
    options.error = std::move(error);
    return options;
}

}  // namespace

CEditorOptions CEditorOptions::Parse(const std::vector<std::string>& arguments) {
    CEditorOptions options;
    std::string line;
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
        if (argument == "--root" || argument.starts_with("--root=")) {
            std::string root;
            if (argument == "--root") {
                if (i + 1 >= arguments.size()) {
                    return Fail("option --root needs a folder");
                }
                root = arguments[++i];
            } else {
                root = argument.substr(7);
            }
            if (root.empty()) {
                return Fail("option --root needs a folder");
            }
            options.root = root;
            continue;
        }
        if (argument.starts_with("--")) {
            return Fail("unknown option " + argument);
        }
        // The rest of the line, as the system hands it to the program.
        line += (line.empty() ? "" : " ") + argument;
    }
    if (line == "NoTimer") {
        options.noTimer = true;
    } else {
        options.commandLine = line;
    }
    return options;
}

std::string CEditorOptions::Usage() {
    return "Usage: kelvowin [--root DIR] [NoTimer | SCREEN]\n"
           "The screen editor of the dispatch console.\n"
           "\n"
           "  --root DIR  the configuration root (default: $VEXL_ROOT, else ~/VEXL)\n"
           "  NoTimer     run without the full-screen preview timer\n"
           "  SCREEN      a screen file to open at start\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n";
}

std::string CEditorOptions::VersionLine() {
    return std::string("kelvowin ") + VEXL_VERSION_STRING + "\n";
}
