#pragma once

#include <string_view>

#include "runtime/keys/radio/CChannelCellView.h"
#include "runtime/ui/keys/CScreenKey.h"

// The key view of a channel cell: the channel's name in the caption band and
// indicator texts (state and activity) in the status lines below it, laid
// out by the cell's display mode.
//
// | mode  | bands | caption          | status lines shown                |
// |-------|-------|------------------|-----------------------------------|
// | 1     | 4     | over bands 1, 2  | line 1 in band 3, 2 in 4          |
// | 2     | 4     | band 1           | line 1 in band 2, 2 in 3, 3 in 4  |
// | 3     | 5     | over bands 1, 2  | line 1 in band 3, 2 in 4, 3 in 5  |
// | other | 3     | band 1           | line 1 in band 2, 2 in 3          |
//
// The state indicator goes to line 1 (in modes 2 and 3, codes from 180 on go
// to line 2); the activity indicator goes to the last line shown.
class CChannelCellKey : public CScreenKey, public CChannelCellView {
public:
    // Every status line starts in the up look's text and face colours; the
    // display mode comes from the channel cell function.
    CChannelCellKey(CKelvoKey& key, CKeyDocument* document);

    void DrawCaption(int band, CKeyLook* look, CCanvas* canvas) override;
    // The caption's band reaches over band 2 when the caption is tall; band 2
    // then draws nothing of its own.
    CRect BandArea(int band, const CKeyLook& look) const override;

    // Shows an indicator (167..188) in the activity line and redraws the
    // last band on the view. Other codes change nothing.
    void SetActivityIndicator(int code) override;
    // Shows an indicator (167..188) in the state line and redraws its band
    // on the view; the patch indicator shows the key's patch number. Other
    // codes change nothing.
    void SetStateIndicator(int code) override;
    // Both captions take the name (cut to 31 characters); with redraw the
    // caption band is redrawn on the view.
    void SetChannelName(std::string_view name, int redraw) override;
    // The patch number the next patch indicator shows.
    void SetPatchNumber(int patch) override { m_nPatch = patch; }
    // Inverts the bottom band on the view (no palette), so that repeated
    // calls make it blink.
    void InvertIndicatorBand() override;

    int DisplayMode() const { return m_nDisplayMode; }
    int PatchNumber() const { return m_nPatch; }
    // The status line an indicator code goes to as state indicator, and the
    // activity line.
    int StateLine(int code) const;
    int ActivityLine() const;

private:
    // Modes 1 and 3 draw the caption over two bands.
    bool HasTallCaption() const { return m_nDisplayMode == 1 || m_nDisplayMode == 3; }
    // Modes 2 and 3 show three status lines.
    bool HasThreeLines() const { return m_nDisplayMode == 2 || m_nDisplayMode == 3; }
    void ShowIndicator(int line, int band, int code);
    // The caption's rectangle: band 1, or bands 1 and 2 when tall.
    CRect CaptionRect(const CKeyLook& look) const;

    int m_nDisplayMode = 0;
    int m_nPatch = 0;
};
