#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "editor/shell/reports/ReportText.h"

// The text of one report while it is written. Reports are text files: every
// "\n" written becomes CR LF in the file, as the position's technicians read
// them on any machine. The file is written whole at the end, through a
// temporary file renamed over the old one, so a failed write never leaves a
// half report behind.
class CReportFile {
public:
    void WriteString(std::string_view text) { m_text += text; }
    // Writes lines that carry their own line ends, in order.
    void WriteLines(const ReportLines& lines);
    const std::string& Text() const { return m_text; }
    // The text with CR LF line ends.
    std::string FileBytes() const;
    // Writes the file atomically; false when it cannot be written (the old
    // file, if any, is then unchanged).
    bool Save(const std::filesystem::path& path) const;

private:
    std::string m_text;
};
