#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "drawing/CTextImageCache.h"
#include "runtime/core/app/CScreenWindows.h"
#include "runtime/ui/keys/CKeySurface.h"

class CCanvas;
class CChildFrame;
class CKelvoNTDoc;
class CRtFunction;
class CScreenFrameHost;
class CScreenKeyInput;

// The view of a screen document: paints the screen's background and its
// keys, and turns mouse input into key presses, moves and releases.
//
// It keeps the screen's picture: every key drawn in the current palette over
// the background. The picture is drawn whole only when it is invalidated
// (the view shown or resized, the palette changed, the keys set up); key
// views draw their changes (state, bands, slider body, flash frames) into it
// and have just their area shown again. A paint only copies the picture, so
// it never restarts a key's flashing. A hidden view keeps no picture.
class CKelvoNTView : public QWidget, public CScreenView, public CKeySurface {
    Q_OBJECT
public:
    // Right-mouse modes of the own position.
    enum { RightMouseNone = 0, RightMousePtt = 1, RightMouseSelect = 2 };
    // "Push To Talk Detected", posted in PTT mode with 1 on press, 0 on
    // release.
    static constexpr uint32_t kPushToTalkDetected = 32805;

    CKelvoNTView(CKelvoNTDoc& document, QWidget* parent = nullptr);
    ~CKelvoNTView() override;

    CKelvoNTDoc& GetDocument() const { return m_document; }
    CChildFrame* GetParentFrame() const;

    // The framework's initial update, once; later calls do nothing.
    void OnInitialUpdate();

    // CScreenView
    bool IsVisible() const override { return isVisible(); }
    bool HasInitialUpdate() const override { return m_bFirstUpdate; }
    void SetRedraw(bool on) override { setUpdatesEnabled(on); }
    // Draws the picture again, whole, before the next paint.
    void Invalidate() override;

    // CKeySurface: draws on the picture (with the screen palette when asked)
    // and shows the area again. False, drawing nothing, without a picture
    // (hidden, or drawn again whole at the next paint anyway). Calls made
    // while one is running share its canvas.
    bool DrawKeyArea(const CRect& area, bool withPalette, const std::function<void(CCanvas&)>& draw) override;
    void InvalidateAll() override { Invalidate(); }
    // Changed bands wait for the next paint, so a flood of status reports
    // costs a bounded amount of drawing per frame however fast it comes: a
    // report only marks what changed and asks for the area to be shown (Qt
    // merges those requests). Taken only while the view has a picture and
    // no key action is drawing; a drawing at once on the picture (or the
    // picture read) draws what waits first, so the order of drawings stays.
    bool ScheduleBandDraw(CScreenKey& key, const CRect& area) override;
    void CancelBandDraw(CScreenKey& key) override;
    // Keys whose bands wait for the next paint.
    size_t PendingBandDrawCount() const { return m_pendingKeys.size(); }

    // The screen palette changed (night or day): the picture is drawn again
    // when a palette is in use, and the view's edits, lists and texts take
    // the palette's control colours again.
    void OnPaletteChanged();

    // The picture with every waiting band drawn (null before the first
    // paint).
    const QImage& Picture();
    // Draws the picture whole now when it is not up to date.
    void EnsurePicture();
    // How many times the picture was drawn whole.
    int RenderCount() const { return m_nRenders; }
    // The keys' texts as the view keeps them drawn.
    const CTextImageCache& TextImages() const { return m_textImages; }

    // Both may be null (nothing is routed, nothing reported).
    void SetHost(CScreenFrameHost* host) { m_pHost = host; }
    void SetKeyInput(CScreenKeyInput* input) { m_pInput = input; }
    // The own position's right-mouse mode; by default read from the own
    // position's PIC card settings (none without a card).
    void SetRightMouseModeSource(std::function<int()> source) { m_rightMouseMode = std::move(source); }

    // The first key from the head that holds the point; null when none.
    CRtFunction* HitTest(QPoint point) const;
    // The key a left (or, in "Select" mode, right) button went down on.
    CRtFunction* GetPressedKey() const { return m_pPressedKey; }
    // The document is about to delete its keys: forget the pressed key.
    void OnKeysDeleted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Edits, lists and texts that keys place on the view take the control
    // colours of the current palette.
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void RenderPicture();
    // Draws the bands that wait on the picture.
    void DrawPendingBands();
    // The picture is drawn whole (or dropped): nothing waits any more.
    void DropPendingBands();
    // Runs a key action with a canvas that draws on the picture call by
    // call, then shows the areas of the key and of the modal key again.
    void RouteAction(CRtFunction* key, int action, QPoint point);
    void UpdateKeyArea(const CRtFunction* key);

    void OnButton(const QMouseEvent& event, bool down);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point, bool ctrlHeld);
    void OnRightButton(QPoint point, bool down);
    int RightMouseMode() const;

    CKelvoNTDoc& m_document;
    bool m_bFirstUpdate = false;
    CRtFunction* m_pPressedKey = nullptr;
    CScreenFrameHost* m_pHost = nullptr;
    CScreenKeyInput* m_pInput = nullptr;
    std::function<int()> m_rightMouseMode;

    QImage m_picture;
    bool m_bPictureValid = false;
    int m_nRenders = 0;
    CCanvas* m_pActiveCanvas = nullptr;      // while a drawing on the picture runs
    QRect m_pendingArea;                     // what nested drawings touched
    std::vector<CScreenKey*> m_pendingKeys;  // keys with bands waiting, each once
    // The keys' captions and status lines as drawn, so that a key drawn
    // again does not lay its texts out again.
    CTextImageCache m_textImages;
};
