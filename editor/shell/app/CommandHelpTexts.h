#pragma once

#include <cstdint>

// The What's This text of a main window command (its menu item and toolbar
// button); null for a command without one.
const char* CommandWhatsThis(uint32_t id);

// The What's This texts of the main window's other parts.
inline constexpr const char* kScreenSelectorWhatsThis =
    "Screen selector: every open screen, as group - name. Choose one to bring it to the front.";
inline constexpr const char* kStatusBarWhatsThis =
    "Status bar: what the pointer is over or the command is doing; at the right, the pointer's place "
    "on the screen in pixels.";
inline constexpr const char* kScreenAreaWhatsThis =
    "The open screens, each in a window of its own. Click a key to select it, drag it to move it, drag "
    "a handle to size it, double-click it to set its function and colours.";
inline constexpr const char* kPreviewBarWhatsThis =
    "The position's status bar as the dispatcher will see it under this screen (shown in Full Screen).";
