/*
 * Collects a report's text in memory with plain line feeds and turns them into CR LF only when
 * saving.
 */
#include "editor/shell/reports/CReportFile.h"

#include <cstdint>
#include <span>

#include "platform/FileSystem.h"

void CReportFile::WriteLines(const ReportLines& lines) {
    for (const std::string& line : lines) {
        m_text += line;
    }
}

std::string CReportFile::FileBytes() const {
    std::string bytes;
    bytes.reserve(m_text.size() + m_text.size() / 16);
    for (const char c : m_text) {
        // Writers must end lines with "\n" alone: "\r\n" would come out as CR CR LF.
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

bool CReportFile::Save(const std::filesystem::path& path) const {
    const std::string bytes = FileBytes();
    return SaveFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
