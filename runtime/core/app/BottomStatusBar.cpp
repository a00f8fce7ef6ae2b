/*
 * Derives the two narrow pane texts from the position's role and state; each starts as a blank and
 * is replaced only when its condition holds.
 */
#include "runtime/core/app/BottomStatusBar.h"

#include "runtime/core/app/CPositionState.h"

CBottomStatusTexts BottomStatusTexts(const CPositionState& position) {
    CBottomStatusTexts texts{" ", " "};
    if (position.IsScp() != 0) {
        texts.scp = position.m_nScpActive.load() == 1 ? "SCP Active" : "SCP Inactive";
    } else if (position.IsTemporaryScp() != 0) {
        texts.scp = "TSCP";
    }
    if (position.GetState() == PS_DEMO_MODE) {
        texts.demo = "Demo Mode";
    }
    return texts;
}
