/*
 * Supplies the diagnostics dialogs with card type names, help texts and their list font. A help
 * text takes two steps: ReadHelpFile returns the raw 8-bit bytes, and HelpTextToQString turns them
 * into text that Qt can show.
 */
#include "runtime/diag/dialogs/DiagTexts.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include <QFontDatabase>

#include "model/cards/CCardDef.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252.h"

namespace {

// The whole-file read of a help text never goes beyond this.
constexpr size_t kMaxHelpFile = size_t{1} << 20;

}  // namespace

// Every result has the same width, "Unknown" included, so a column that follows the name stays
// aligned in a fixed-width list.
const char* CardTypeShortName(int cardType) {
    switch (cardType) {
        case kCardTypeTrc:
            return "TRC    ";
        case kCardTypePic:
            return "PIC    ";
        case kCardTypeTri:
            return "TRI    ";
        case kCardTypeCic:
            return "CIC    ";
        case kCardTypeAdc:
            return "ADC    ";
        case kCardTypeTrTel:
            return "TEL    ";
        case kCardTypeQpl:
            return "QPL    ";
        case kCardTypeQti:
            return "QTI    ";
        default:
            return "Unknown";
    }
}

std::string ReadHelpFile(std::string_view fileName, size_t maxBytes) {
    std::string windowsPath = "c:\\vexl\\program\\errhelp\\";
    windowsPath.append(fileName);
    const std::optional<std::filesystem::path> path = CRootFolder::Map(windowsPath);
    if (!path) {
        return {};
    }
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        return {};
    }
    // A larger request is cut to kMaxHelpFile as well, which bounds the buffer allocated next.
    const size_t limit = maxBytes == 0 ? kMaxHelpFile : std::min(maxBytes, kMaxHelpFile);
    std::string text(limit, '\0');
    file.read(text.data(), static_cast<std::streamsize>(limit));
    // A file shorter than the limit sets the stream's fail state, yet gcount still tells what
    // arrived: 300 bytes when 5000 were asked for. With no NUL in them, find gives npos and the
    // size stays 300.
    text.resize(static_cast<size_t>(file.gcount()));
    // The text ends at its first NUL, as a C string would.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

QString HelpTextToQString(const std::string& text) {
    QString shown = QString::fromStdString(Cp1252ToUtf8(text));
    // Only the pair is replaced, so a line end that is already a plain newline passes unchanged.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

// The columns are lined up with blanks, which works only when all characters are equally wide.
QFont DiagListFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}
