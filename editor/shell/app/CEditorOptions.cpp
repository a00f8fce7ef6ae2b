/*
 * Turns the argument list into the editor's options: CCommandLine splits the line, and Parse sorts
 * the result into fields. A caller looks at action first, since the rest is filled in only for a
 * run.
 */
#include "editor/shell/app/CEditorOptions.h"

CEditorOptions CEditorOptions::Parse(const std::vector<std::string>& arguments) {
    // The words are the rest of the line, as the system hands it to the program.
    static const CCommandLine::COptionSet kOptions{{{"--root", "a folder"}}, {}, true};
    const CCommandLine line = CCommandLine::Parse(kOptions, arguments);
    CEditorOptions options;
    options.action = line.GetAction();
    options.error = line.Error();
    // For help, version or a bad option, just action and error are set; the other fields keep
    // their defaults.
    if (options.action != Action::Run) {
        return options;
    }
    options.root = line.Value("--root").value_or(std::string());
    // The match is exact and covers all the words: "NoTimer" stops the timer, while "notimer" or
    // "NoTimer A" is taken as a screen file.
    if (line.Words() == "NoTimer") {
        options.noTimer = true;
    } else {
        options.commandLine = line.Words();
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
    return CCommandLine::VersionLine("kelvowin");
}
