/*
 * Sets up a throwaway groups folder and a two-cage map, then carries report tests along one path:
 * put cards in the map, save screens under DAY, run a writer, and read the report back from the
 * groups folder. Writers share the fixture's map and launcher, so a test can look at the launcher
 * afterwards. The free functions at the end build and split expected text.
 */
#include "tests/editor_reports/ReportFixture.h"

#include <fstream>
#include <sstream>

#include "model/screens/CScreenFile.h"

namespace fs = std::filesystem;

ReportFixture::ReportFixture() : groups(temp / "GROUPS"), clock(0, CTime(2001, 3, 14, 9, 5, 7).GetTime()) {
    fs::create_directories(groups / "DAY");
    map.m_qelInfo.m_wCageCount = 2;
}

void ReportFixture::SaveScreen(const std::string& file, std::vector<std::unique_ptr<CKelvoKey>> keys) {
    CScreenFile screen;
    for (auto& key : keys) {
        screen.AddKey(std::move(key));
    }
    ASSERT_TRUE(screen.SaveFile(groups / "DAY" / file));
}

CReportWriter ReportFixture::Writer(const std::string& workGroup, const std::string& runGroup) {
    CReportWriter writer(map, groups, workGroup, runGroup, "JOHN");
    writer.SetViewer(&launcher, "/usr/bin/viewer");
    return writer;
}

std::string ReportFixture::Read(std::string_view file) const {
    std::ifstream in(groups / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ReportFixture::Body(std::string_view file) const {
    std::string text = Read(file);
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc", so a stray CR
        // still shows up in a comparison.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        lf += text[i];
    }
    size_t at = 0;
    // A text with fewer than seven line ends gives an empty body.
    for (int line = 0; line < 7 && at != std::string::npos; ++line) {
        at = lf.find('\n', at);
        if (at != std::string::npos) {
            ++at;
        }
    }
    return at == std::string::npos ? std::string() : lf.substr(at);
}

std::string Pad(const std::string& text, size_t width) {
    // The comparison comes before the subtraction because size_t would wrap round for a text
    // longer than the width.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text)) {
        if (l == line) {
            return true;
        }
    }
    return false;
}
