#pragma once

#include <ctime>
#include <functional>
#include <memory>

#include <QFont>
#include <QRect>
#include <QWidget>

#include "editor/shell/preview/CTextCell.h"

class CBarMeter;
class CPictureButton;
class CProfile;

class CCellButton;
class CFaceButton;

// In full screen, the operator position's status bar as the operator will
// see it, in its idle state: the green alarm bell, "VORAN Diagnostics", the
// customer name, four greyed indicators, a level meter, the date and a
// running clock. Its width comes from the profile's "zqtrun" section.
class CStatusBarPreview : public QWidget {
public:
    // The time the clock and date show; tests give their own.
    using Clock = std::function<std::time_t()>;

    CStatusBarPreview(const CProfile& profile, QWidget* parent);
    ~CStatusBarPreview() override;

    // Builds the buttons and cells; once, the first time full screen shows.
    // False when a button cannot be made.
    bool Setup();
    // Every 100 ms while full screen is on: the clock each 10th call, the
    // date when it changes, the meter at its level.
    void Tick();

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    bool IsSetUp() const { return m_bSetUp != 0; }
    bool IsLaidOut() const { return m_bLaidOut != 0; }
    QRect PaneRect(int pane) const;
    const CTextCell& Cell(int index) const { return m_cells[static_cast<size_t>(index)]; }
    CBarMeter* Meter() const { return m_meter.get(); }

    // The cells, in order.
    enum ECell { kCustomerName, kTalkDelay, kTransmit, kPhoneOn, kAllMute, kDate, kClock, kCellCount };

    int m_nMeterLevel = 0;
    int m_nBellState = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOut();
    CCellButton* AddCellButton(const char* id, const char* bitmap, ECell cell, bool picture,
                               const QRect& rect);
    QString Formatted(const char* format) const;

    QFont m_fontSmall;
    QFont m_fontName;
    QFont m_fontClock;
    CPictureButton* m_bellButton = nullptr;
    CFaceButton* m_diagButton = nullptr;
    std::unique_ptr<CBarMeter> m_meter;
    QRect m_bellRect;
    QRect m_diagRect;
    CTextCell m_cells[kCellCount];
    int m_bSetUp = 0;
    int m_bLaidOut = 0;
    bool m_bHalfScreen = false;
    int m_nWidth = 0;
    int m_nTickCount = 0;
    Clock m_clock;
};
