#pragma once

#include <functional>

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

// An owner-drawn button that shows one named bitmap of the program's
// resources, stretched over the whole button or at its natural size from
// the top-left corner. It draws no caption, focus or pressed look of its
// own; an owner adds its texts or cells through the overlay, drawn after
// the picture.
class CPictureButton : public QAbstractButton {
public:
    explicit CPictureButton(QWidget* parent = nullptr);

    // Drops the bitmap held so far and loads the named one; with redrawNow
    // the button is invalidated. Throws CResourceException when the program
    // has no bitmap of that name (the button then draws white).
    bool LoadNamedBitmap(const QString& name, bool redrawNow);
    void InvalidateButton();

    void SetFrame(bool frame) { m_frame = frame; }
    void SetStretch(bool stretch) { m_stretch = stretch; }
    void SetOverlay(std::function<void(QPainter&)> overlay) { m_overlay = std::move(overlay); }

    bool IsLoaded() const { return m_loaded; }
    bool IsRedrawPending() const { return m_redrawPending; }
    const QString& GetBitmapName() const { return m_bitmapName; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The picture step: the bitmap (or white without one) and the frame.
    void DrawItem(QPainter& painter);

private:
    bool m_frame = false;
    bool m_stretch = true;
    bool m_loaded = false;
    bool m_redrawPending = false;
    QPixmap m_bitmap;
    QString m_bitmapName;
    std::function<void(QPainter&)> m_overlay;
};
