#pragma once

#include <string>

#include <QString>

// Texts between the stored form (Windows-1252) and the controls.
QString ShownText(const std::string& stored);
std::string StoredText(const QString& shown);
// A drop-down list's window text, which holds at most 1000 characters.
std::string StoredComboText(const QString& shown);
