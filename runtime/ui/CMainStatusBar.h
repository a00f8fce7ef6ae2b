#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QWidget>

#include "platform/CTime.h"
#include "runtime/ui/CStatusCountdown.h"
#include "runtime/ui/CStatusText.h"
#include "widgets/CBarMeter.h"

class CNotificationHost;
class CPictureButton;
class CStatusBarHost;
class CStatusPaneButton;

// The bar along the top of the position program's main window: the alarm
// bell and the diagnostics button, the title (screen group and position),
// the countdown, transmit, telephone and All Mute fields, the VU meter, the
// date and the time. The main frame forwards pane updates to it, ticks it
// every 100 ms and raises and clears the bell; clicks on the bell and the
// diagnostics button are posted to it as commands.
class CMainStatusBar : public QWidget {
public:
    static constexpr int kBarHeight = 46;
    // Bell states.
    enum { BellGreen = 0, BellRed = 1, BellRedCrossed = 2, BellYellow = 3, BellYellowCrossed = 4 };
    // RaiseAlarm kinds.
    enum { AlarmError = 1, AlarmCaution = 3 };
    // Clock modes.
    enum { Clock24Hour = 0, Clock12Hour = 1, ClockOff = 2 };

    CMainStatusBar(CStatusBarHost& host, CNotificationHost& commands,
                   std::function<CTime()> clock = &CTime::GetCurrentTime, QWidget* parent = nullptr);
    ~CMainStatusBar() override;

    // Once, when the main frame starts: creates the countdowns, the fonts,
    // the bell and the diagnostics button; width, when given, is the bar's
    // width on a half-screen position.
    void Setup(std::optional<int> width = std::nullopt);

    // The pane update entry (id, count, value) that the main frame forwards.
    void UpdatePane(uint32_t id, int count, intptr_t value);
    // Writes the text record of pane 32775-32778 and invalidates its field.
    void SetPane(uint32_t id, std::string_view text, bool active, std::optional<QColor> textColour = {},
                 std::optional<QColor> background = {});
    // The main frame's 100 ms tick: clock, countdowns, VU meter.
    void Tick();

    void RaiseAlarm(int kind);
    void SetAlarmBell(int state);
    void ClearErrorAlarms() { m_errorAlarms = 0; }
    void ClearCautionAlarms() { m_cautionAlarms = 0; }
    uint32_t GetErrorAlarmCount() const { return m_errorAlarms; }
    uint32_t GetCautionAlarmCount() const { return m_cautionAlarms; }
    int GetAlarmBellState() const { return m_bellState; }

    // Written by the main frame when the screens are ready.
    void SetTitle(std::string_view title);
    void SetClockMode(int mode) { m_clockMode = mode; }

    // The VU meter position (-1 .. 9) of a level byte.
    static int VuPosition(uint8_t level);

    const CStatusText& GetTextRecord(int index) const { return m_texts.at(static_cast<size_t>(index)); }
    const CBarMeter& GetVuMeter() const { return m_vuMeter; }
    bool IsCreated() const { return m_created; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CStatusPaneButton* PaneButton(uint32_t id) const;
    // Starts the countdown; endTarget is the address of the variable that
    // holds the key handler to call when it ends (null: none).
    void StartCountdown(CStatusCountdown& countdown, int seconds, CSustainTimerTarget* const* endTarget);
    void StopCountdown(const CStatusCountdown& countdown);
    void TickClock();
    void TickCountdowns();
    void LayOut();
    QRect PaneRect(int pane) const;

    CStatusBarHost& m_host;
    CNotificationHost& m_commands;
    std::function<CTime()> m_clock;

    QFont m_boldFont;   // bold 12-pixel Arial
    QFont m_fieldFont;  // the bar's first font, 2 pixels larger
    QFont m_titleFont;  // bold 18-pixel Arial
    QFont m_barFont;    // 32-pixel Arial, the bar's own font
    // Records 0-6 (title, countdown, transmit, telephone, All Mute, date,
    // time), then the diagnostics button's released and pressed looks.
    std::array<CStatusText, 9> m_texts;
    CPictureButton* m_bell = nullptr;         // owned by this widget
    CPictureButton* m_diagnostics = nullptr;  // owned by this widget
    CBarMeter m_vuMeter;
    std::array<CStatusPaneButton*, 7> m_panes{};  // owned by this widget

    std::unique_ptr<CStatusCountdown> m_allMute;
    std::unique_ptr<CStatusCountdown> m_talkDelay;
    std::vector<CStatusCountdown*> m_running;

    uint32_t m_errorAlarms = 0;
    uint32_t m_cautionAlarms = 0;
    int m_bellState = BellGreen;
    int m_clockMode = Clock24Hour;
    int m_ticks = 0;
    int m_vuPosition = -1;
    bool m_laidOut = false;
    bool m_created = false;
};
