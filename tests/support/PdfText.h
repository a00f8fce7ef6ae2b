#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What the poppler tools read from a PDF file a test printed: its text
// (pdftotext, laid out as printed with `layout`) and its description
// (pdfinfo: pages, page size). None when the tool is missing or fails.
std::optional<std::string> PdfText(const std::filesystem::path& pdf, bool layout = false);
std::optional<std::string> PdfInfo(const std::filesystem::path& pdf);
