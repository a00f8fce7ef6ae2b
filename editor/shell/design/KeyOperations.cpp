/*
 * Carries a key's stored values to its control and works out the geometry for drawing and hitting
 * its selection handles. Values bound for the control pass through KeyValueOrDefault, which can
 * change the key itself, so the pushing functions take the key by mutable reference. The drawing
 * and hit-test functions read the stored rectangle as it is and leave the key alone.
 */
#include "editor/shell/design/KeyOperations.h"

#include <array>
#include <limits>

#include <QPainter>
#include <QWidget>

#include "editor/shell/design/CLumox12.h"
#include "model/keys/CKelvoKey.h"

namespace {

int32_t DefaultOf(KeyValueKind kind) {
    switch (kind) {
        case KeyValueKind::Action:
            return 2;
        case KeyValueKind::NumLines:
            return 1;
        case KeyValueKind::BorderWidth:
        case KeyValueKind::BevelWidth:
            return 4;
        case KeyValueKind::Width:
            return 80;
        case KeyValueKind::Height:
            return 40;
        case KeyValueKind::Style:
        case KeyValueKind::FlashMode:
        case KeyValueKind::X:
        case KeyValueKind::Y:
            // These kinds default to 0, returned below the switch.
            break;
    }
    return 0;
}

void PushLook(CKeyOnOffData& look, const CLumox12& control, bool on) {
    // The numbers are settled before the branch, so the look is corrected in the same way for
    // either state. The text and colours go over unchanged.
    const int16_t border = KeyValueOrDefault(look.m_nBorderWidth, KeyValueKind::BorderWidth);
    const int16_t bevel = KeyValueOrDefault(look.m_nBevelWidth, KeyValueKind::BevelWidth);
    const int16_t flash = KeyValueOrDefault(look.m_nFlashMode, KeyValueKind::FlashMode);
    if (!on) {
        control.SetButtonTextOff(look.m_strText);
        control.SetBackColor(look.m_crBackColour);
        control.SetBorderColorOff(look.m_crBorderColour);
        control.SetTextColorOff(look.m_crTextColour);
        control.SetBorderWidthOff(border);
        control.SetBevelWidthOff(bevel);
        control.SetFlashModeOff(flash);
    } else {
        control.SetButtonTextOn(look.m_strText);
        control.SetBackColorOn(look.m_crBackColour);
        control.SetBorderColorOn(look.m_crBorderColour);
        control.SetTextColorOn(look.m_crTextColour);
        control.SetBorderWidthOn(border);
        control.SetBevelWidthOn(bevel);
        control.SetFlashModeOn(flash);
    }
}

}  // namespace

int16_t KeyValueOrDefault(int32_t& field, KeyValueKind kind) {
    if (field < std::numeric_limits<int16_t>::min() || field > std::numeric_limits<int16_t>::max()) {
        // The field is overwritten as well, so the key and its control agree afterwards: a width
        // of 40000 becomes 80 in both, while 32767 is kept.
        field = DefaultOf(kind);
    }
    return static_cast<int16_t>(field);
}

void PushKeyToControl(CKelvoKey& key, CLumox12* control, const QPoint* position) {
    if (control == nullptr) {
        return;
    }
    if (position != nullptr) {
        // This moves the window only. The key's m_nX and m_nY stay as they are, so a caller that
        // wants them to match must store them itself.
        if (QWidget* window = control->Window()) {
            window->move(*position);
            window->raise();
        }
    }
    // Width and height are settled first because SetSize sends both in a single call.
    const int16_t width = KeyValueOrDefault(key.m_nWidth, KeyValueKind::Width);
    const int16_t height = KeyValueOrDefault(key.m_nHeight, KeyValueKind::Height);
    control->SetSize(width, height);
    control->SetAction(KeyValueOrDefault(key.m_nAction, KeyValueKind::Action));
    control->SetStyle(KeyValueOrDefault(key.m_nStyle, KeyValueKind::Style));
    control->SetNumLines(KeyValueOrDefault(key.m_nLines, KeyValueKind::NumLines));
    PushLook(key.m_offLook, *control, false);
    PushLook(key.m_onLook, *control, true);
    // A key's status lines are empty at design time, and the position shows
    // an empty line in the face and text colours of the key's look: the
    // bands below the caption take the off look's colours, not the
    // control's own grey.
    control->SetBandColors(key.m_offLook.m_crBackColour, key.m_offLook.m_crTextColour);
}

CLumox12* KeyControl(const CKelvoKey& key) {
    // Gives null both for a key without a control and for a control of another class.
    return dynamic_cast<CLumox12*>(key.m_pControl.get());
}

void SetKeyRect(CKelvoKey& key, const CRect& rect) {
    key.m_nX = rect.left;
    key.m_nY = rect.top;
    key.m_nWidth = rect.Width();
    key.m_nHeight = rect.Height();
    // The defaults are applied even when the key has no control, so the stored fields end up in
    // the 16-bit range either way. A left of 40000 is stored as 0.
    const int x = KeyValueOrDefault(key.m_nX, KeyValueKind::X);
    const int y = KeyValueOrDefault(key.m_nY, KeyValueKind::Y);
    const int width = KeyValueOrDefault(key.m_nWidth, KeyValueKind::Width);
    const int height = KeyValueOrDefault(key.m_nHeight, KeyValueKind::Height);
    if (CLumox12* control = KeyControl(key)) {
        control->MoveWindow(QRect(x, y, width, height));
    }
}

CRect GetKeyRect(const CKelvoKey& key) {
    // Right and bottom lie just outside the key: x 10 and width 80 give a right of 90.
    return {key.m_nX, key.m_nY, key.m_nX + key.m_nWidth, key.m_nY + key.m_nHeight};
}

CRect KeyArea(const CKelvoKey& key) {
    // Six pixels are enough to take in the handles, which DrawSelectionHandles lets reach up to 5
    // pixels beyond the key.
    return Inflated(GetKeyRect(key), 6);
}

void DrawSelectionHandles(const CKelvoKey& key, QPainter& painter, QColor colour) {
    const CRect r = Inflated(GetKeyRect(key), 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the width it is given, hence the
    // -1.
    painter.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
    // The halves are whole numbers and the far points use twice the half, so an odd size puts them
    // one pixel short. A key at (10, 10) of 80 x 40 gives r = 9, 9, 91, 51, hw = 41 and hh = 21,
    // with the bottom handle at (50, 52).
    const int hw = r.Width() / 2;
    const int hh = r.Height() / 2;
    const std::array<QPoint, 8> points{
        QPoint(r.left, r.top),
        QPoint(r.left, r.top + hh),
        QPoint(r.left, r.top + 2 * hh),
        QPoint(r.left + hw, r.top + 2 * hh + 1),
        QPoint(r.left + 2 * hw, r.top + 2 * hh),
        QPoint(r.left + 2 * hw + 1, r.top + hh),
        QPoint(r.left + 2 * hw, r.top),
        QPoint(r.left + hw, r.top),
    };
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(colour);
    for (const QPoint& p : points) {
        // A 6 x 6 square from -3 to +3 around the point, outline included.
        painter.drawRect(p.x() - 3, p.y() - 3, 5, 5);
    }
    painter.restore();
}

int HitTestKey(const CKelvoKey& key, int x, int y) {
    // The hit squares sit further out than the drawn handles and are larger, 12 pixels a side. For
    // a key at (10, 10) the top-left square is centred on (5, 5) and runs from -1 to 11.
    const CRect r = Inflated(GetKeyRect(key), 5);
    const int hw = r.Width() / 2;
    const int hh = r.Height() / 2;
    struct CHandle {
        int x;
        int y;
        int code;
    };
    const std::array<CHandle, 8> handles{{
        {r.left, r.top, 2},
        {r.left, r.top + hh, 8},
        {r.left, r.top + 2 * hh, 3},
        {r.left + hw, r.top + 2 * hh, 7},
        {r.left + 2 * hw, r.top + 2 * hh, 4},
        {r.left + 2 * hw, r.top + hh, 6},
        {r.left + 2 * hw, r.top, 5},
        {r.left + hw, r.top, 9},
    }};
    // Handles come before the body because their squares overlap the key's edge: the corner point
    // (10, 10) of that key gives 2, not 1. On a small key the squares overlap each other and the
    // first in the list wins.
    for (const CHandle& h : handles) {
        if (CRect{h.x - 6, h.y - 6, h.x + 6, h.y + 6}.Contains(x, y)) {
            return h.code;
        }
    }
    return GetKeyRect(key).Contains(x, y) ? 1 : 0;
}
