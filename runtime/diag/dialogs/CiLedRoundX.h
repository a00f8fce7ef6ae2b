#pragma once

#include <QWidget>

#include "drawing/ColorRef.h"

// A round lamp: lit in its colour, or dark (a deep shade of it) when off.
// The colour is a COLORREF (0x00BBGGRR).
class CiLedRoundX : public QWidget {
public:
    explicit CiLedRoundX(QWidget* parent = nullptr);

    void SetLedOn(bool on);
    void SetLedColor(COLORREF colour);
    bool IsLedOn() const { return m_on; }
    COLORREF LedColor() const { return m_colour; }

    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
    COLORREF m_colour = RGB(0, 255, 0);
};
