/*
 * Runs the poppler command-line tools through the shell and hands back what they print. Both
 * public functions build a command around a quoted path and share one reader.
 */
#include "tests/support/PdfText.h"

#include <array>
#include <cstdio>

namespace {

// The standard output of a shell command; none when it cannot run or fails.
std::optional<std::string> PdfToolOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), read);
    }
    // The exit status is known only after pclose; a missing tool makes the shell exit with 127, so
    // partial or empty output is dropped.
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) {
        // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

std::optional<std::string> PdfText(const std::filesystem::path& pdf, bool layout) {
    // The lone "-" sends the text to standard output instead of a file.
    return PdfToolOutput(std::string("pdftotext -q ") + (layout ? "-layout " : "") + Quoted(pdf) +
                         " - 2>/dev/null");
}

std::optional<std::string> PdfInfo(const std::filesystem::path& pdf) {
    return PdfToolOutput("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
}
