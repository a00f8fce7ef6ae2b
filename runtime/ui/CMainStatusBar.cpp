/*
 * Keeps the bar's state in nine text records, two countdowns, the alarm counts and a VU position,
 * and shows it through child buttons. The constructor fills the records and makes the field
 * buttons hidden; Setup then adds the countdowns, the bell and the diagnostics button and lets
 * LayOut place and show everything. UpdatePane turns a notification into a SetPane call, a
 * countdown start or stop, or a stored VU position. Tick moves the clock, the running countdowns
 * and the meter forward. A change goes into a record first, and its button is then invalidated.
 */
#include "runtime/ui/CMainStatusBar.h"

#include <algorithm>
#include <cstdio>

#include <QMouseEvent>
#include <QPainter>

#include "drawing/ColorRef.h"
#include "drawing/KeyFont.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/keys/core/CSustainTimerTarget.h"
#include "runtime/ui/CStatusBarHost.h"
#include "runtime/ui/CStatusPaneButton.h"
#include "widgets/AddControl.h"
#include "widgets/CPictureButton.h"
#include "widgets/StatusBarPanes.h"

namespace {

// A countdown pane's update (All Mute, Talk Delay) carries in its value the
// address of the variable holding the key handler to call at the end; this
// is the one place that value is read back as that address.
CSustainTimerTarget* const* CountdownEndTarget(intptr_t value) {
    return reinterpret_cast<CSustainTimerTarget* const*>(value);
}

// The pixel size of the bar's first font, which the fields take 2 larger.
constexpr int kDefaultFontPixels = 11;
constexpr int kDiagnosticsRecord = 7;
constexpr int kDiagnosticsPressedRecord = 8;
constexpr const char* kDiagnosticsCaption = "VORAN Diagnostics";

const QColor kBlack = ColorRefToQColor(0x000000);
const QColor kWhite = ColorRefToQColor(0xFFFFFF);
const QColor kGrey = ColorRefToQColor(0xC0C0C0);
const QColor kDarkGrey = ColorRefToQColor(0x808080);
const QColor kRed = ColorRefToQColor(0x0000FF);
const QColor kBlue = ColorRefToQColor(0xFF0000);
const QColor kYellow = ColorRefToQColor(0x00FFFF);

// Ties a field button to its text record. In kPanes each index equals the record number, and
// LayOut, TickClock and SetTitle rely on that through fixed indices such as 5 for the date and 6
// for the time, so entries cannot be reordered alone.
struct SPane {
    uint32_t id;
    const char* name;
    const char* bitmap;
    int record;
};
// The field buttons: control id, bitmap and the record each shows.
constexpr std::array<SPane, 7> kPanes{{
    {NotifyId::IDC_CUSTOMER_NAME, "32774", "CustomerNameBkGnd", 0},
    {NotifyId::IDC_TALK_DELAY, "32775", "TalkDelayBkGnd", 1},
    {NotifyId::IDC_TRANSMIT, "32776", "TransmitBkGnd", 2},
    {NotifyId::IDC_PHONE_ON, "32777", "PhoneOnBkGnd", 3},
    {NotifyId::IDC_ALL_MUTE, "32778", "AllMuteBkGnd", 4},
    {NotifyId::IDC_MISC_INFO, "32780", "MiscInfoBkGnd", 5},
    {NotifyId::IDC_TIME, "32781", "CustomerNameBkGnd", 6},
}};

// The bell pictures by state.
constexpr std::array<const char*, 5> kBellBitmaps{"AlarmBellGreen", "AlarmBellRed", "AlarmBellRedX",
                                                  "AlarmBellYellow", "AlarmBellYellowX"};

// VU thresholds of the level byte, loudest first.
constexpr std::array<int, 10> kVuThresholds{195, 171, 162, 158, 153, 147, 144, 142, 141, 140};

// The bar's fonts are given by their cell height (ascent plus descent), as
// the key fonts are: an em size of that many pixels would not fit the title
// and state fields laid out for them.
QFont ArialFont(int pixels, bool bold) {
    return MakeQFont(CFontSpec{"Arial", pixels, 0, bold ? FW_BOLD : FW_NORMAL});
}

// Stores only the font's address, so the font must outlive the record. The bar's fonts are members
// declared ahead of m_texts and so are destroyed after it.
CStatusText MakeText(const char* text, const QFont* font, QColor colour, QColor background, bool active) {
    CStatusText record;
    record.SetText(text);
    record.m_font = font;
    record.m_textColour = colour;
    record.m_background = background;
    record.m_active = active;
    return record;
}

}  // namespace

// The field buttons are made here and not in Setup, so SetTitle and SetPane have a button to
// invalidate even before Setup has run.
CMainStatusBar::CMainStatusBar(CStatusBarHost& host, CNotificationHost& commands,
                               std::function<CTime()> clock, QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_commands(commands),
      m_clock(std::move(clock)),
      m_boldFont(ArialFont(12, true)),
      m_fieldFont(ArialFont(kDefaultFontPixels + 2, false)),
      m_titleFont(ArialFont(18, true)),
      m_barFont(ArialFont(32, false)),
      m_vuMeter(this, "32779") {
    setObjectName(QStringLiteral("32782"));
    setFont(m_barFont);
    setFixedHeight(kBarHeight);
    setAutoFillBackground(false);

    m_texts[0] = MakeText("BYWNRAF", &m_titleFont, kBlack, kGrey, true);
    m_texts[1] = MakeText("", &m_fieldFont, kWhite, kBlack, false);
    m_texts[2] = MakeText("Transmit", &m_fieldFont, kWhite, kRed, false);
    m_texts[3] = MakeText("Phone On", &m_fieldFont, kWhite, kBlue, false);
    m_texts[4] = MakeText("All Mute", &m_fieldFont, kBlack, kYellow, false);
    // The clock is called during construction, so it must hold a callable: an empty std::function
    // would throw std::bad_function_call. The time record starts empty and is first filled by the
    // tenth tick.
    m_texts[5] = MakeText(m_clock().Format("%A, %m/%d/%y").c_str(), &m_fieldFont, kBlack, kGrey, true);
    m_texts[6] = MakeText("", &m_barFont, kBlack, kGrey, true);
    m_texts[kDiagnosticsRecord] = MakeText(kDiagnosticsCaption, &m_boldFont, kBlack, kGrey, true);
    m_texts[kDiagnosticsPressedRecord] = m_texts[kDiagnosticsRecord];

    // 6 green, 1 yellow, 3 red cells; unlit cells are cyan.
    m_vuMeter.AddCells(6, ColorRefToQColor(0x00FF00));
    m_vuMeter.AddCells(1, ColorRefToQColor(0x00FFFF));
    m_vuMeter.AddCells(3, ColorRefToQColor(0x0000FF));
    m_vuMeter.SetUnlitColour(ColorRefToQColor(0xFFFF00));
    m_vuMeter.Button().LoadNamedBitmap(QStringLiteral("VuMeterBkGnd"), false);
    // Presses on the meter pass through to the bar, whose mousePressEvent restarts the idle
    // countdown.
    m_vuMeter.Button().setAttribute(Qt::WA_TransparentForMouseEvents);
    m_vuMeter.Button().hide();

    for (size_t i = 0; i < kPanes.size(); ++i) {
        const SPane& pane = kPanes[i];
        m_panes[i] =
            AddControl<CStatusPaneButton>(this, pane.name, m_texts[static_cast<size_t>(pane.record)]);
        m_panes[i]->LoadNamedBitmap(QLatin1String(pane.bitmap), false);
        m_panes[i]->hide();
    }
}

CMainStatusBar::~CMainStatusBar() = default;

// A second call returns at once, even with another width. Until the first one the countdowns, the
// bell and the diagnostics button are null, which is why UpdatePane and SetAlarmBell test them.
void CMainStatusBar::Setup(std::optional<int> width) {
    if (m_created) {
        return;
    }
    m_allMute = std::make_unique<CStatusCountdown>(NotifyId::IDC_ALL_MUTE, "All Mute", 10);
    m_talkDelay = std::make_unique<CStatusCountdown>(NotifyId::IDC_TALK_DELAY, "", 10);
    if (width) {
        resize(*width, height());
    }

    m_bell = AddControl<CPictureButton>(this, "32772");
    m_diagnostics = AddControl<CPictureButton>(this, "32773");
    m_diagnostics->setText(QLatin1String(kDiagnosticsCaption));
    m_diagnostics->LoadNamedBitmap(QStringLiteral("PUSHBUTTON"), false);
    m_diagnostics->SetOverlay([this](QPainter& painter) {
        const bool pressed = m_diagnostics->isDown();
        m_texts[pressed ? kDiagnosticsPressedRecord : kDiagnosticsRecord].Draw(painter, m_diagnostics->pos());
    });
    connect(m_bell, &QAbstractButton::clicked, this,
            [this] { m_commands.PostNotification(NotifyId::IDC_ALARM_BUTTON, 0); });
    connect(m_diagnostics, &QAbstractButton::clicked, this,
            [this] { m_commands.PostNotification(NotifyId::IDC_ERROR_BUTTON, 0); });
    // Must be set before LayOut, which does nothing while it is false. SetAlarmBell needs the bell
    // made first to load its picture; green also zeroes counts raised before Setup.
    m_created = true;
    SetAlarmBell(BellGreen);
    LayOut();
}

// Panes 1 and 2 have fixed widths and are measured leftwards from the bar's right edge; pane 0
// takes the rest, down to a width of 0. LayOut and paintEvent both use this, so the edges drawn
// match the fields placed.
QRect CMainStatusBar::PaneRect(int pane) const {
    const int paneHeight = height() - 2 * kStatusPaneGap;
    const int right2 = width() - kStatusPaneGap;
    const int left2 = right2 - kStatusPane2Width;
    const int right1 = left2 - kStatusPaneGap;
    const int left1 = right1 - kStatusPane1Width;
    switch (pane) {
        case 0:
            return QRect(kStatusPaneGap, kStatusPaneGap, std::max(0, left1 - kStatusPaneGap - kStatusPaneGap),
                         paneHeight);
        case 1:
            return QRect(left1, kStatusPaneGap, kStatusPane1Width, paneHeight);
        default:
            return QRect(left2, kStatusPaneGap, kStatusPane2Width, paneHeight);
    }
}

void CMainStatusBar::LayOut() {
    if (!m_created) {
        return;
    }
    const int barHeight = height();
    const QRect pane0 = PaneRect(0);
    const QRect pane1 = PaneRect(1).adjusted(2, 2, -2, -2);
    const QRect pane2 = PaneRect(2);

    // The bell: a square of the bar's height at its left end, shrunk by 2.
    const QRect bell(2, 2, barHeight - 4, barHeight - 4);
    // Right and bottom edges are computed as left plus width and top plus height, because
    // QRect::right() and bottom() are one less. At a bar height of 46 the bell is 42 square,
    // bellRight is 44, and the diagnostics button spans x 46 to 208 and y 2 to 25.
    const int bellRight = bell.left() + bell.width();
    // The diagnostics button: from 2 to 164 pixels right of the bell, half
    // the bar's height tall.
    const QRect diagnostics(bellRight + 2, bell.top(), 162, barHeight / 2);
    const int diagnosticsRight = diagnostics.left() + diagnostics.width();
    const int diagnosticsBottom = diagnostics.top() + diagnostics.height();
    m_bell->setGeometry(bell);
    m_diagnostics->setGeometry(diagnostics);
    m_texts[kDiagnosticsRecord].m_rect = diagnostics;
    m_texts[kDiagnosticsPressedRecord].m_rect = diagnostics.translated(1, 1);
    m_bell->show();
    m_diagnostics->show();

    const int pane0Right = pane0.left() + pane0.width();
    auto place = [this](size_t pane, QRect field, QRect text) {
        m_panes[pane]->setGeometry(field);
        m_texts[static_cast<size_t>(kPanes[pane].record)].m_rect = text;
        m_panes[pane]->show();
    };
    // The title right of the diagnostics button, as tall as it.
    const QRect title(diagnosticsRight + 5, diagnostics.top(), std::max(0, pane0Right - diagnosticsRight - 5),
                      diagnostics.height());
    place(0, title, title.adjusted(6, 6, -6, -6));

    // Four equal fields under them, the remainder split as margins.
    const int fieldsWidth = std::max(0, pane0Right - 4 - bellRight);
    // For a width of 403 each field gets 100 pixels and the remainder of 3 gives a left margin of
    // 1; the other 2 pixels stay free on the right.
    const int fieldWidth = fieldsWidth / 4;
    const int margin = (fieldsWidth % 4) / 2;
    const int fieldTop = diagnosticsBottom + 3;
    const int fieldHeight = pane0.height() / 2 - 5;
    for (size_t i = 0; i < 4; ++i) {
        const QRect field(bellRight + margin + static_cast<int>(i) * fieldWidth, fieldTop, fieldWidth,
                          fieldHeight);
        place(1 + i, field, field.adjusted(0, 2, 0, -2));
    }

    // Pane 1: the VU meter above the date.
    const QRect vu(pane1.left(), pane1.top(), pane1.width(),
                   std::max(0, diagnosticsBottom - 1 - pane1.top()));
    m_vuMeter.Button().setGeometry(vu);
    // Cell rectangles are relative to the meter's button, not to the bar, hence the origin at 0,0.
    const QRect cells = QRect(QPoint(0, 0), vu.size()).adjusted(6, 6, -6, -6);
    // Reserves 3 pixels a cell for gaps, though ten cells have only 9 between them. An area 150
    // wide gives cells of 12 and a total of 10 * 12 + 9 * 3 = 147, so the centred row starts 1
    // pixel in.
    const int cellWidth = (cells.width() - 30) / 10;
    const int count = m_vuMeter.GetCellCount();
    const int total = count * cellWidth + (count - 1) * 3;
    int x = cells.left() + (cells.width() - total) / 2;
    for (int i = 0; i < count; ++i, x += cellWidth + 3) {
        m_vuMeter.Cell(i).m_rect = QRect(x, cells.top(), cellWidth, cells.height());
    }
    m_vuMeter.Button().show();
    const QRect date(pane1.left(), vu.top() + vu.height(), pane1.width(),
                     pane1.top() + pane1.height() - vu.top() - vu.height());
    place(5, date, date);

    // Pane 2: the time.
    place(6, pane2, pane2.adjusted(6, 6, -6, -6));
    m_laidOut = true;
    update();
}

void CMainStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CMainStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kGrey);
    // A border along the lower edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), kDarkGrey);
    if (!m_created) {
        return;
    }
    // Sunken pane edges. The fields draw themselves; painting never ticks
    // the clock.
    for (int pane = 0; pane < 3; ++pane) {
        const QRect r = PaneRect(pane);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), kDarkGrey);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), kDarkGrey);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kWhite);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), kWhite);
    }
}

void CMainStatusBar::mousePressEvent(QMouseEvent* event) {
    m_host.RestartIdleCountdown();
    QWidget::mousePressEvent(event);
}

// Gives null for an id outside kPanes. SetPane needs no null test, because its range check admits
// just the four ids from the talk delay to All Mute, and each has an entry.
CStatusPaneButton* CMainStatusBar::PaneButton(uint32_t id) const {
    for (size_t i = 0; i < kPanes.size(); ++i) {
        if (kPanes[i].id == id) {
            return m_panes[i];
        }
    }
    return nullptr;
}

void CMainStatusBar::UpdatePane(uint32_t id, int count, intptr_t value) {
    switch (id) {
        case NotifyId::IDC_TALK_DELAY:
            if (m_talkDelay) {
                StartCountdown(*m_talkDelay, count, CountdownEndTarget(value));
            }
            break;
        case NotifyId::IDC_TRANSMIT: {
            // The longest text is 16 characters, 11 more for the most negative int and the
            // terminator: 28 in all.
            char text[40];
            std::snprintf(text, sizeof text, "Transmit Count  %d", count);
            SetPane(id, text, true);
            break;
        }
        case NotifyId::IDC_PHONE_ON:
            if (value == 1) {
                SetPane(id, "Phone On", true);
            } else if (value == 2) {
                SetPane(id, "Phone Dial", true);
            } else {
                SetPane(id, "Phone Off", value != 0);
            }
            break;
        case NotifyId::IDC_ALL_MUTE:
            if (m_allMute) {
                StartCountdown(*m_allMute, count, CountdownEndTarget(value));
            }
            break;
        case NotifyId::IDC_TRANSMIT_OFF:
            SetPane(NotifyId::IDC_TRANSMIT, "Transmit", false);
            break;
        case NotifyId::IDC_ALL_MUTE_OFF:
            // Taking the countdown off the tick list means that no later tick writes over the idle
            // text set below, and that its end handler is not called.
            if (m_allMute) {
                StopCountdown(*m_allMute);
            }
            SetPane(NotifyId::IDC_ALL_MUTE, "All Mute", false);
            break;
        case NotifyId::VuMeterChange:
            // Only stored here: the meter moves at the next Tick, so of several changes between
            // two ticks the last one counts. The cast keeps the low byte of value.
            m_vuPosition = VuPosition(static_cast<uint8_t>(value));
            break;
        case NotifyId::IDC_TALK_DELAY_OFF:
            // A nonzero count ends the countdown and blanks the field. With 0, value is the
            // address of a null-terminated text, which SetPane copies before it returns; a null
            // address or an empty text makes the field inactive. A running countdown goes on in
            // that case.
            if (count != 0) {
                if (m_talkDelay) {
                    StopCountdown(*m_talkDelay);
                }
                SetPane(NotifyId::IDC_TALK_DELAY, "", false);
            } else {
                const auto* text = reinterpret_cast<const char*>(value);
                const std::string_view shown = text != nullptr ? std::string_view(text) : std::string_view();
                SetPane(NotifyId::IDC_TALK_DELAY, shown, !shown.empty());
            }
            break;
        default:
            break;
    }
}

void CMainStatusBar::SetPane(uint32_t id, std::string_view text, bool active,
                             std::optional<QColor> textColour, std::optional<QColor> background) {
    // Keeps the index below within records 1 to 4: the ids are consecutive, so the transmit id
    // gives record 2. Title, date and time cannot be written through here.
    if (id < NotifyId::IDC_TALK_DELAY || id > NotifyId::IDC_ALL_MUTE) {
        return;
    }
    CStatusText& record = m_texts[id - NotifyId::IDC_TALK_DELAY + 1];
    std::string shown(text);
    switch (id) {
        case NotifyId::IDC_TALK_DELAY:
            // The colours are left alone in this case, so any passed for the talk delay stay in
            // its record until others are passed. The other panes get theirs anew from active at
            // each call.
            shown = m_host.FormatCaptionStatus(shown);
            break;
        case NotifyId::IDC_TRANSMIT:
            record.m_textColour = active ? kWhite : kDarkGrey;
            record.m_background = active ? kRed : kGrey;
            break;
        case NotifyId::IDC_PHONE_ON:
            record.m_textColour = active ? kWhite : kDarkGrey;
            record.m_background = active ? kBlue : kGrey;
            break;
        default:
            record.m_textColour = active ? kBlack : kDarkGrey;
            record.m_background = active ? kYellow : kGrey;
            break;
    }
    if (textColour) {
        record.m_textColour = *textColour;
    }
    if (background) {
        record.m_background = *background;
    }
    record.SetText(shown);
    record.m_active = active;
    CStatusPaneButton* button = PaneButton(id);
    button->SetActive(active);
    button->InvalidateButton();
}

// Restarting a running countdown keeps its single entry in m_running; a second entry would tick it
// twice per Tick. The pane shows the new start at once, without waiting for a tick.
void CMainStatusBar::StartCountdown(CStatusCountdown& countdown, int seconds,
                                    CSustainTimerTarget* const* endTarget) {
    countdown.Start(seconds, endTarget);
    SetPane(countdown.GetPaneId(), countdown.DisplayText(), true);
    if (std::find(m_running.begin(), m_running.end(), &countdown) == m_running.end()) {
        m_running.push_back(&countdown);
    }
}

void CMainStatusBar::StopCountdown(const CStatusCountdown& countdown) {
    std::erase(m_running, &countdown);
}

void CMainStatusBar::Tick() {
    TickClock();
    TickCountdowns();
    if (m_laidOut && m_vuMeter.Button().isVisible()) {
        m_vuMeter.SetPosition(m_vuPosition);
    }
}

// Works only at every tenth call, which is once a second with a 100 ms tick. A mode set by
// SetClockMode shows from the next such call.
void CMainStatusBar::TickClock() {
    if (++m_ticks % 10 != 0) {
        return;
    }
    const CTime now = m_clock();
    const bool twelveHour = m_clockMode == Clock12Hour;
    const std::string date = now.Format(twelveHour ? "%A, %m/%d/%y   %p" : "%A, %m/%d/%y");
    CStatusText& time = m_texts[6];
    time.SetText(now.Format(twelveHour ? "%I:%M:%S" : "%H:%M:%S"));
    // With the clock off the time is drawn in its background colour.
    time.m_textColour = m_clockMode == ClockOff ? time.m_background : kBlack;
    m_panes[6]->InvalidateButton();
    CStatusText& dateText = m_texts[5];
    // The new date is cut to kMaxText for the comparison, so the field is redrawn only when the
    // text differs, such as at midnight, or at noon in 12-hour mode because of %p.
    if (dateText.m_text != date.substr(0, CStatusText::kMaxText)) {
        dateText.SetText(date);
        m_panes[5]->InvalidateButton();
    }
}

void CMainStatusBar::TickCountdowns() {
    // A handler called at the end may start or stop countdowns.
    const std::vector<CStatusCountdown*> running = m_running;
    for (CStatusCountdown* countdown : running) {
        // The loop walks a copy, since changes to m_running would invalidate its iterators. A
        // countdown that an earlier handler stopped is still in the copy and is skipped here; one
        // newly started waits for the next Tick.
        if (std::find(m_running.begin(), m_running.end(), countdown) == m_running.end()) {
            continue;
        }
        switch (countdown->Tick()) {
            case CStatusCountdown::EStep::None:
                break;
            case CStatusCountdown::EStep::Shown:
                SetPane(countdown->GetPaneId(), countdown->DisplayText(), true);
                break;
            case CStatusCountdown::EStep::Ended:
                SetPane(countdown->GetPaneId(), countdown->GetBaseText(), false);
                // Removed before the handler runs: if the handler starts this countdown again,
                // StartCountdown adds it anew, and removing it afterwards would cancel that
                // restart.
                StopCountdown(*countdown);
                if (CSustainTimerTarget* handler = countdown->GetHandler()) {
                    handler->OnSustainTimer(0);
                }
                break;
        }
    }
}

// Counts the thresholds that are not below level, then picks the nearer neighbour; lower bytes
// give higher positions. Above 195 the result is -1, at 140 or less it is 9. For 180 the count is
// 1, between 195 and 171 with midpoint 183, so the result is 1; 190 lies above the midpoint and
// gives 0.
int CMainStatusBar::VuPosition(uint8_t level) {
    size_t i = 0;
    while (i < kVuThresholds.size() && level <= kVuThresholds[i]) {
        ++i;
    }
    if (i == 0) {
        return -1;
    }
    if (i == kVuThresholds.size()) {
        return 9;
    }
    const int midpoint = (kVuThresholds[i - 1] + kVuThresholds[i]) / 2;
    return level > midpoint ? static_cast<int>(i) - 1 : static_cast<int>(i);
}

// Counts the alarm, then shows the gravest one pending: red while an error is counted, otherwise
// yellow for cautions. A caution raised during an error is counted, but the bell shows red. Errors
// past the second are dropped only while the bell is plain red; in another bell state they count
// on and turn it red.
void CMainStatusBar::RaiseAlarm(int kind) {
    if (kind == AlarmError) {
        if (m_bellState == BellRed && m_errorAlarms >= 2) {
            return;
        }
        ++m_errorAlarms;
    } else if (kind == AlarmCaution) {
        if (m_cautionAlarms >= 2) {
            return;
        }
        ++m_cautionAlarms;
    }
    if (m_errorAlarms != 0) {
        SetAlarmBell(BellRed);
    } else if (m_cautionAlarms != 0) {
        SetAlarmBell(BellYellow);
    } else {
        SetAlarmBell(BellGreen);
    }
}

// A state out of range is ignored, as it would index outside kBellBitmaps. Green is the one state
// that also clears both alarm counts.
void CMainStatusBar::SetAlarmBell(int state) {
    if (state < BellGreen || state > BellYellowCrossed) {
        return;
    }
    if (state == BellGreen) {
        m_errorAlarms = 0;
        m_cautionAlarms = 0;
    }
    m_bellState = state;
    if (m_bell != nullptr) {
        m_bell->LoadNamedBitmap(QLatin1String(kBellBitmaps[static_cast<size_t>(state)]), true);
    }
    m_texts[kDiagnosticsRecord].SetText(kDiagnosticsCaption);
    m_texts[kDiagnosticsPressedRecord].SetText(kDiagnosticsCaption);
    if (m_diagnostics != nullptr) {
        m_diagnostics->InvalidateButton();
    }
}

void CMainStatusBar::SetTitle(std::string_view title) {
    m_texts[0].SetText(title);
    m_panes[0]->InvalidateButton();
}
