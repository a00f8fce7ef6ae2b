#pragma once

#include <filesystem>
#include <memory>

class CScreenFile;

// A screen file read for a report: its header and keys only, without key
// controls and without a message. Null when the file cannot be opened or
// read whole; the report then leaves the screen out.
std::unique_ptr<CScreenFile> LoadReportScreen(const std::filesystem::path& path);
