#pragma once

#include <QDialog>
#include <QFont>

// The screen that covers the position while nobody logs in: black, with
// "Varenta NT" and "Position Logged Off" large and "Click on this screen to
// log on" small, centred at one fifth, one half and four fifths of the
// screen's height, in RGB(0x80, 0x40, 0x40). Modal; a left or right button
// press ends it.
class CLoggedOffScreen : public QDialog {
public:
    enum { IDD = 169 };
    static constexpr QRgb kTextColour = 0x804040;

    // Covers `screenSize` (the whole screen when empty).
    explicit CLoggedOffScreen(QWidget* parent = nullptr, QSize screenSize = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Keys do not end it, Escape included.
    void reject() override {}

private:
    int m_width = 0;
    int m_height = 0;
    QFont m_large;
    QFont m_small;
};
