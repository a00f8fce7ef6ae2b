#pragma once

#include <cstdint>
#include <string>

class CPositionState;

// The main window's bottom status bar: a first (stretching) pane, then two
// panes of 100 pixels, ids 61446 (the position's control role) and 61447
// (Demo Mode).
inline constexpr uint32_t kIdBottomStatusBar = 59393;
inline constexpr uint32_t kIdPaneScp = 61446;
inline constexpr uint32_t kIdPaneDemo = 61447;
inline constexpr int kBottomPaneWidth = 100;
inline constexpr uint32_t kIdUpdateBottomStatusBar = 32841;

struct CBottomStatusTexts {
    // "SCP Active" / "SCP Inactive" for the SCP by its active flag, else
    // "TSCP" for the temporary SCP, else " ".
    std::string scp;
    // "Demo Mode" in Demo Mode, else " ".
    std::string demo;
};

CBottomStatusTexts BottomStatusTexts(const CPositionState& position);
