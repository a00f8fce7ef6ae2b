#pragma once

#include <cstdint>

#include <QColor>

// A stored or given colour in the system's form 0x00BBGGRR as a QColor.
QColor ColorRefToQColor(uint32_t colorRef);
