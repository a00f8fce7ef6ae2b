/*
 * Creates the groups folder when a test is built and writes screen files into it unaltered, each
 * closed before its path is returned.
 */
#include "tests/editor_dialogs/DialogTestUtil.h"

#include <fstream>

namespace fs = std::filesystem;

CDialogRootTest::CDialogRootTest() {
    fs::create_directories(Groups());
}

fs::path CDialogRootTest::AddScreen(const std::string& group, const std::string& name,
                                    const std::string& bytes) {
    fs::create_directories(Groups() / group);
    const fs::path path = Groups() / group / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
