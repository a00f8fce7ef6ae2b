/*
 * Shows a fixed caption above a status line that names the unit with an emergency, redrawing the
 * key at each change.
 */
#include "runtime/ui/keys/CIndicatorKey.h"

#include "drawing/CCanvas.h"

int CIndicatorKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady != 0) {
        m_nBands = 2;
        CKeyStatusLine& line = m_lines[1];
        // Copied once, after the base set-up, so later changes to the up look do not reach the
        // line.
        line.textColour = m_up.textColour;
        line.backColour = m_up.faceColour;
        m_up.SetCaption("Emergency");
        m_down.SetCaption("Emergency");
        line.SetText("None");
    }
    return m_nReady;
}

void CIndicatorKey::SetEmergencyUnit(std::string_view unit) {
    m_lines[1].SetText(unit);
    DrawOnView(true, [this](CCanvas& canvas) { Draw(&canvas); });
}
