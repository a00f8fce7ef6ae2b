#include "editor/pages/engine/Cp1252Validator.h"

#include "platform/Cp1252.h"

CCp1252Validator::CCp1252Validator(QObject* parent) : QValidator(parent) {}

QValidator::State CCp1252Validator::validate(QString& input, int&) const {
    return IsCp1252Text(input) ? Acceptable : Invalid;
}

bool CCp1252Validator::IsCp1252Text(const QString& text) {
    // A character the code page lacks comes back as '?'.
    const std::string utf8 = text.toStdString();
    return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8;
}
