/*
 * Reads one screen file into a new object, which the caller then owns.
 */
#include "editor/shell/reports/ReportScreen.h"

#include "model/screens/CScreenFile.h"

std::unique_ptr<CScreenFile> LoadReportScreen(const std::filesystem::path& path) {
    auto screen = std::make_unique<CScreenFile>();
    if (!screen->LoadFile(path)) {
        return nullptr;
    }
    return screen;
}
