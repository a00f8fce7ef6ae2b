#pragma once

#include <functional>

#include <QPoint>
#include <QWidget>

#include "runtime/core/app/CScreenWindows.h"

class CChildFrame;
class CKelvoNTDoc;
class CPlainScreenKey;
class CScreenFrameHost;
class CScreenKeyInput;

// The view of a screen document: paints the screen's background and its
// keys, and turns mouse input into key presses, moves and releases.
class CKelvoNTView : public QWidget, public CScreenView {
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
    void Invalidate() override { update(); }

    // Both may be null (nothing is routed, nothing reported).
    void SetHost(CScreenFrameHost* host) { m_pHost = host; }
    void SetKeyInput(CScreenKeyInput* input) { m_pInput = input; }
    // The own position's right-mouse mode; by default read from the own
    // position's PIC card settings (none without a card).
    void SetRightMouseModeSource(std::function<int()> source) { m_rightMouseMode = std::move(source); }

    // The first key from the front that holds the point; null when none.
    CPlainScreenKey* HitTest(QPoint point) const;
    // The key a left (or, in "Select" mode, right) button went down on.
    CPlainScreenKey* GetPressedKey() const { return m_pPressedKey; }
    // The document is about to delete its keys: forget the pressed key.
    void OnKeysDeleted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnButton(const QMouseEvent& event, bool down);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point, bool ctrlHeld);
    void OnRightButton(QPoint point, bool down);
    int RightMouseMode() const;

    CKelvoNTDoc& m_document;
    bool m_bFirstUpdate = false;
    CPlainScreenKey* m_pPressedKey = nullptr;
    CScreenFrameHost* m_pHost = nullptr;
    CScreenKeyInput* m_pInput = nullptr;
    std::function<int()> m_rightMouseMode;
};
