#pragma once

#include <functional>

#include <QPushButton>

// A push button that is held from the left button's press to its real
// release: sliding off the button and back does not end the hold (a
// QPushButton would report released and pressed again). Its owner hears
// each press and release before the button handles it; a button hidden
// while held is released.
class CPressStateButton : public QPushButton {
public:
    using FPressed = std::function<void(bool pressed)>;

    explicit CPressStateButton(const QString& text, QWidget* parent = nullptr);

    // What hears the press (true) and the release (false).
    void SetOnPress(FPressed onPress) { m_onPress = std::move(onPress); }
    bool IsPressed() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetPressed(bool pressed);

    bool m_pressed = false;
    FPressed m_onPress;
};
