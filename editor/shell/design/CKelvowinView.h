#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "editor/shell/design/RectOps.h"
#include "editor/shell/design/SnapRect.h"

class CKelvoKey;
class CKelvowinDoc;
class QAction;
class QPainter;

// The window in which one screen is laid out: the screen's background and
// grid, every key shown by its own control, selection handles drawn above
// the controls, and the mouse work of selecting, moving, resizing, pasting
// and recording macros. Coordinates are the view's, in pixels.
class CKelvowinView : public QWidget {
    Q_OBJECT

public:
    // Interaction modes.
    enum Mode {
        kIdle = 0,
        kRubberBand = 1,
        kMove = 2,
        kResize = 3,
        kPasteFunction = 5,
        kPaste = 6,
        kMacro = 7
    };
    // Pointer codes besides 0 to 9 (nothing, body, handles).
    static constexpr int kPasteCode = 10;
    static constexpr int kMacroCode = 1022;
    static constexpr int kMacroKeyCode = 1023;
    static constexpr uint32_t kHandleColour = 0xFFFF80;
    static constexpr uint32_t kPasteTargetColour = 0xC0C0C0;
    static constexpr int kGridDialogId = 1150;

    explicit CKelvowinView(CKelvowinDoc& doc, QWidget* parent = nullptr);
    ~CKelvowinView() override;

    CKelvowinDoc& GetDocument() const { return m_doc; }
    // The parent of the key controls.
    QWidget* KeyParent() { return this; }
    // Keeps the selection marks above the key controls.
    void RaiseOverlay();

    // A command of the view; false when the view does not handle it.
    bool OnCommand(uint32_t id);
    // Enables and checks a command's action; false when not the view's.
    bool UpdateCommand(uint32_t id, QAction& action) const;
    // The view became the active one.
    void OnActivate();

    CKelvoKey* KeyAt(int x, int y) const;
    // Runs the key's sheet on a working copy; OK and "Start List" (32808)
    // give the key what the sheet holds, the latter then starts recording
    // for it. Returns how the sheet ended.
    int OpenKeySheet(CKelvoKey& key, bool startFunction);
    void SelectKey(CKelvoKey* key);
    void ClearSelection();
    void DeselectKey(CKelvoKey* key);
    void SnapRect(CRect& rect, int code) const;
    void SetStatusText(const std::string& text) const;
    void ShowPointerPos(int x, int y) const;
    // Drops every reference to a key that is going away.
    void ForgetKey(const CKelvoKey* key);

    void CopyKeys();
    void PasteAt(int x, int y);
    // Pastes the clipboard form with its centre at (cx, cy); the number of keys pasted.
    int PasteKeys(std::span<const uint8_t> data, int cx, int cy);
    void PasteFunctionOnto(CKelvoKey* key);
    void MoveSelection(int dx, int dy);
    void SelectInBand(const CRect& band);

    // Draws the view's own picture (background, grid) into a painter, as
    // printing shows it; the selection marks with `marks`.
    void RenderDesign(QPainter& painter, const QRect& clip, bool marks) const;
    // Draws the screen as printing shows it into a page: the view's own
    // picture, the keys over it and the selection marks, the whole screen
    // area scaled to fit the page.
    void RenderPage(QPainter& painter, const QRect& page);

    // The rectangle of a new key being dragged from the Tool Box; none to erase it.
    void SetDragRect(const std::optional<CRect>& rect);
    const std::optional<CRect>& DragRect() const { return m_dragRect; }

    const std::vector<CKelvoKey*>& Selection() const { return m_selection; }
    const std::vector<CKelvoKey*>& PasteTargets() const { return m_pasteTargets; }
    CSnapGrid Grid() const;
    // The screen area keys are kept in (the available screen's size).
    void SetScreenArea(int width, int height);

    int m_nHitCode = 0;
    int m_bTracking = 0;
    int m_bNotMoved = 0;
    CKelvoKey* m_pResizeKey = nullptr;
    QPoint m_ptPress;
    QPoint m_ptLast;
    CKelvoKey* m_pFunctionSource = nullptr;
    CRect m_rcTrack;
    int m_bUndoable = 0;
    int m_bControlsShown = 0;
    int m_nMode = kIdle;
    int m_bGridShown = 1;
    int m_nGridX = 10;
    int m_nGridY = 10;
    int m_bSnap = 1;
    int m_bLocked = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class COverlay;

    void UpdateHitCode(int x, int y);
    void SetCursorFor(int code);
    void TrackRect(int code, int x, int y);
    void InvalidateArea(const CRect& rect);
    void InvalidateKey(const CKelvoKey& key);
    void EndPasteFunction();
    // The selection marks: the selected keys' handles and the paste targets'.
    void DrawMarks(QPainter& painter) const;
    // Macro recording's share of a press and a double-click; true when used up.
    bool MacroPress(int x, int y);
    bool MacroDoubleClick(int x, int y);
    void OnGridSettings();
    void OnBackgroundColour();
    void OnCopyFunction();
    void OnDelete();
    void OnPrint(bool preview);
    bool ClipboardHasKeys() const;

    CKelvowinDoc& m_doc;
    COverlay* m_overlay;
    std::vector<CKelvoKey*> m_selection;
    std::vector<CKelvoKey*> m_pasteTargets;
    int m_areaWidth = 0;
    int m_areaHeight = 0;
    bool m_toolBoxShown = false;
    std::optional<CRect> m_dragRect;
};
