#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/CCommandLine.h"

// The editor's command line:
//   kelvowin [--root DIR] [NoTimer | SCREEN] [--help] [--version]
// "NoTimer" alone runs without the preview timer; any other text is a
// screen file to open at start.
struct CEditorOptions {
    using Action = CCommandLine::Action;

    static constexpr int kUnreadableRoot = CCommandLine::kUnreadableRoot;
    static constexpr int kBadOption = CCommandLine::kBadOption;

    Action action = Action::Run;
    std::filesystem::path root;  // empty: $VEXL_ROOT, else ~/VEXL
    bool noTimer = false;
    std::string commandLine;  // the screen file to open; empty for none
    std::string error;

    static CEditorOptions Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
    static std::string VersionLine();
};
