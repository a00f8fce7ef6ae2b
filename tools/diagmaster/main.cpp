// vexl-diag-master: sets, removes or reports the installation's master code
// for Advanced Diagnostics on this position.
//
//   vexl-diag-master [--root DIR] set      reads the code (1 to 10 digits) from
//                                          the first line of standard input
//   vexl-diag-master [--root DIR] clear
//   vexl-diag-master [--root DIR] status
//
// The code is kept only as a salted hash in the program folder's
// "diagmast.set", readable by its owner only. Exit status 0 on success, 1
// on a refused code or a file that cannot be written, 2 on a usage error.
#include <iostream>
#include <string>
#include <string_view>

#include "platform/CRootFolder.h"
#include "runtime/diag/DiagMasterPassword.h"

namespace {

int Usage() {
    std::cerr << "usage: vexl-diag-master [--root DIR] set|clear|status\n"
                 "  set reads the code (1 to 10 digits) from standard input\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CRootFolder::Choose(argc, argv);
    std::string_view command;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--root") {
            ++i;
        } else if (command.empty()) {
            command = arg;
        } else {
            return Usage();
        }
    }
    const std::filesystem::path path = DiagMasterPasswordPath();
    if (path.empty()) {
        std::cerr << "vexl-diag-master: the root folder cannot be used\n";
        return 1;
    }
    if (command == "set") {
        std::string code;
        std::getline(std::cin, code);
        if (!code.empty() && code.back() == '\r') {
            code.pop_back();
        }
        if (!IsValidDiagPasswordCode(code)) {
            std::cerr
                << "vexl-diag-master: the code must be 1 to 10 digits (the password pad has only digits)\n";
            return 1;
        }
        if (!SaveDiagMasterPassword(code, path)) {
            std::cerr << "vexl-diag-master: cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << "master code set in " << path.string() << "\n";
        return 0;
    }
    if (command == "clear") {
        if (!RemoveDiagMasterPassword(path)) {
            std::cerr << "vexl-diag-master: cannot remove " << path.string() << "\n";
            return 1;
        }
        std::cout << "no master code\n";
        return 0;
    }
    if (command == "status") {
        std::cout << (LoadDiagMasterPasswordHash(path).empty() ? "no master code\n"
                                                               : "a master code is set\n");
        return 0;
    }
    return Usage();
}
