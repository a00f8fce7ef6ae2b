#pragma once

#include <QColor>
#include <QWidget>

// A round LED a dialog switches on and off and colours: lit it shows its
// colour with a light spot, dark a dimmed shade of it.
class CiLedRoundX : public QWidget {
public:
    explicit CiLedRoundX(QWidget* parent = nullptr);

    void SetLedOn(bool on);
    // A Windows RGB value (0x00BBGGRR), such as 0x00FF00 for green.
    void SetLedColor(unsigned long colour);

    bool IsLedOn() const { return m_on; }
    QColor LedColor() const { return m_colour; }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
    QColor m_colour{0, 0xFF, 0};
};
