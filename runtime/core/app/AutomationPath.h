#pragma once

#include <QString>

// Where an automation object lives on the bus: its program id (for example
// "KelvoNT.DisplayIf") is its bus name and its interface name, and the object
// path is the program id with its dots as slashes ("/KelvoNT/DisplayIf").
inline QString AutomationObjectPath(const QString& progId) {
    return QStringLiteral("/") + QString(progId).replace(QLatin1Char('.'), QLatin1Char('/'));
}
