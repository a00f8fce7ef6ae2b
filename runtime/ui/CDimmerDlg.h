#pragma once

#include <cstdint>

#include <QWidget>

class CNotificationHost;

// The screen dimmer: a frameless black window over the whole screen, partly
// see-through, that the screen saver shows while the position is idle. It
// only darkens and reports input; every input reaches the main frame as
// "Click" (x in the high word, y in the low word, screen coordinates),
// "Move" or "Right Click", and the frame decides what to do. Nothing under
// it is touched while it shows. Without a compositor the window is opaque
// black. Main thread only.
class CDimmerDlg : public QWidget {
public:
    static constexpr int IDD = 180;
    static constexpr uint32_t kClick = 32926;
    static constexpr uint32_t kMove = 32927;
    static constexpr uint32_t kRightClick = 32928;
    // A move shorter than this (straight-line pixels) is not reported.
    static constexpr int kMoveThreshold = 5;

    // `level` 0 lightest to 3 darkest; any other value is the default (1).
    CDimmerDlg(int level, CNotificationHost& owner);

    // How opaque a dim level makes the window, of 255.
    static int AlphaForLevel(int level);
    int Alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Post(uint32_t id, uint32_t data);

    CNotificationHost& m_owner;
    int m_alpha;
    // The last pointer position seen while shown; none yet at (-1, -1).
    int m_lastX = -1;
    int m_lastY = -1;
};
