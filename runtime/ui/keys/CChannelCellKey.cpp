/*
 * Draws a channel cell as a caption band with status lines below, and changes single bands as the
 * channel's state changes. The display mode, read once in the constructor, fixes the number of
 * bands and how bands map to lines. The setters store text and colours in m_lines or the looks and
 * then redraw the band concerned, so the band they name must match the line DrawCaption picks for
 * it.
 */
#include "runtime/ui/keys/CChannelCellKey.h"

#include <cstdio>
#include <string>

#include "drawing/CCanvas.h"
#include "drawing/ScreenPalette.h"
#include "model/functions/CChannelCell.h"
#include "runtime/ui/keys/ChannelCellIndicators.h"

namespace {

int BandsOfMode(int mode) {
    switch (mode) {
        case 1:
        case 2:
            return 4;
        case 3:
            return 5;
        default:
            return 3;
    }
}

}  // namespace

CChannelCellKey::CChannelCellKey(CKelvoKey& key, CKeyDocument* document) : CScreenKey(key, document) {
    for (CKeyStatusLine& line : m_lines) {
        line.textColour = m_up.textColour;
        line.backColour = m_up.faceColour;
    }
    // Without a channel cell function the mode stays 0, which gives three bands.
    if (const auto* cell = dynamic_cast<const CChannelCell*>(Function())) {
        m_nDisplayMode = cell->m_wDisplayFormat;
    }
    m_nBands = BandsOfMode(m_nDisplayMode);
}

void CChannelCellKey::DrawCaption(int band, CKeyLook* look, CCanvas* canvas) {
    if (look == nullptr || canvas == nullptr || band < 1 || band > m_nBands) {
        return;
    }
    if (band == 1) {
        DrawCaptionText(CaptionRect(*look), look, *canvas);
        return;
    }
    if (HasTallCaption() && band == 2) {
        return;
    }
    DrawStatusBand(HasTallCaption() ? band - 2 : band - 1, BandRect(band, *look), *look, *canvas);
}

CRect CChannelCellKey::BandArea(int band, const CKeyLook& look) const {
    if (band == 1) {
        return CaptionRect(look);
    }
    return HasTallCaption() && band == 2 ? CRect{} : BandRect(band, look);
}

CRect CChannelCellKey::CaptionRect(const CKeyLook& look) const {
    CRect rect = BandRect(1, look);
    if (HasTallCaption()) {
        const int h = (look.face.bottom - look.face.top) / m_nBands;
        // With a face 100 high and four bands, h is 25 and the tall caption is 48 high.
        rect.bottom = rect.top + 2 * h - 2;
    }
    return rect;
}

int CChannelCellKey::StateLine(int code) const {
    return HasThreeLines() && code >= kIndicatorEip ? 2 : 1;
}

int CChannelCellKey::ActivityLine() const {
    return HasThreeLines() ? 3 : 2;
}

void CChannelCellKey::ShowIndicator(int line, int band, int code) {
    // The lookup comes first so that an unknown code leaves the line as it was.
    const SChannelIndicator* indicator = FindChannelIndicator(code);
    if (indicator == nullptr) {
        return;
    }
    CKeyStatusLine& status = m_lines.at(static_cast<size_t>(line));
    if (code == kIndicatorPatch) {
        char text[32];
        std::snprintf(text, sizeof text, "Ptch %d", m_nPatch);
        status.SetText(text);
    } else {
        status.SetText(indicator->text);
    }
    status.textColour = ToPaletteColor(indicator->textColour);
    status.backColour = ToPaletteColor(indicator->backColour);
    RedrawBandOnView(band);
}

void CChannelCellKey::SetActivityIndicator(int code) {
    ShowIndicator(ActivityLine(), m_nBands, code);
}

void CChannelCellKey::SetStateIndicator(int code) {
    const int band = HasThreeLines() && code < kIndicatorEip ? m_nBands - 2 : m_nBands - 1;
    ShowIndicator(StateLine(code), band, code);
}

void CChannelCellKey::SetChannelName(std::string_view name, int redraw) {
    m_up.SetCaption(name);
    m_down.SetCaption(name);
    if (redraw != 0) {
        RedrawBandOnView(1);
    }
}

void CChannelCellKey::InvertIndicatorBand() {
    if (m_nReady == 0) {
        return;
    }
    const CRect& face = ShownLook().face;
    const int h = (face.bottom - face.top) / m_nBands;
    // Stays inside the band's edges, so the border is not inverted.
    const CRect area{face.left + 1, face.bottom - h + 1, face.right - 2, face.bottom - 3};
    DrawOnView(false, [&](CCanvas& canvas) {
        // With the brush a fresh device context holds.
        const CBrush old = canvas.SelectStockBrush(StockBrush::White);
        // Inverting with white flips the pixels, and a second call over the same pixels restores
        // them.
        canvas.PatBlt(area.left, area.top, area.Width(), area.Height(), RasterOp::PatInvert);
        canvas.SelectBrush(old);
    });
}
