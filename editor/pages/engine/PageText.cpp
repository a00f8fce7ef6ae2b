/*
 * Converts text between stored Windows-1252 bytes and the controls' QString, with UTF-8 as the
 * step between them.
 */
#include "editor/pages/engine/PageText.h"

#include "platform/Cp1252.h"

QString ShownText(const std::string& stored) {
    return QString::fromStdString(Cp1252ToUtf8(stored));
}

std::string StoredText(const QString& shown) {
    return Utf8ToCp1252(shown.toStdString());
}

std::string StoredComboText(const QString& shown) {
    return StoredText(shown.left(1000));
}
