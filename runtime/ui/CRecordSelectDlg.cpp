/*
 * Lists the recordings of one recall recorder and plays the chosen one through the internal
 * recorder, with a slider and a clock that the dialog moves itself. FillList builds the list,
 * Choose loads a recording's start and length, and TogglePlay starts or stops the playback.
 * m_playing decides who sets m_position: the slider while it is false, the one-second timer while
 * it is true. The timer does not end a playback; EndPlayback does. Closing hides the window and
 * posts a request to the owner.
 */
#include "runtime/ui/CRecordSelectDlg.h"

#include <algorithm>
#include <vector>

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CMessageBox.h"
#include "platform/CTime.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/recorder/CRecallRecorder.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

namespace {

constexpr const char* kProgramTitle = "KelvoNT";
constexpr const char* kLoggingMessage =
    "Logging recorder playback in progress. Stop playback and then try again";
constexpr const char* kBusyMessage = "The recorder is busy";
constexpr int kTickMs = 1000;

// The columns line up with the header label only in a fixed-width font. Number 7, started at
// 14:05:09 on 3 February 2024 and 42 seconds long, reads "7    14:05:09  02/03/24  42 sec.".
QString ListItem(int number, const CRecordingInfo& recording) {
    const CTime start(recording.m_tStart);
    return QString::asprintf("%-3d  %02d:%02d:%02d  %02d/%02d/%02d  %d sec.", number, start.GetHour(),
                             start.GetMinute(), start.GetSecond(), start.GetMonth(), start.GetDay(),
                             start.GetYear() % 100, static_cast<int>(recording.m_nSeconds));
}

void Colour(QLabel& label, QRgb colour) {
    // A label paints no background of its own by default, so without this the black would not
    // show.
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::black);
    // QColor ignores the alpha byte of a QRgb, so 0x00FF00 comes out as an opaque green.
    palette.setColor(QPalette::WindowText, QColor(colour));
    label.setPalette(palette);
}

}  // namespace

CRecordSelectDlg::CRecordSelectDlg(CNotificationHost& owner, int telephone, CRecallRecorder* recall,
                                   CInternalRecorder& recorder, const std::string& caption)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_owner(owner),
      m_telephone(telephone),
      m_recall(recall),
      m_recorder(recorder),
      m_colour(telephone != 0 ? kTelephoneColour : kSelectColour) {
    setObjectName(QString::number(IDD));
    setModal(false);
    setWindowTitle(QString());
    const CDialogUnits units(9);
    units.SetUp(*this, 230, 150);

    const QString title = telephone == 0    ? QStringLiteral("Select Talkback")
                          : caption.empty() ? QStringLiteral("Telephone Talkback")
                                            : QString::fromStdString(caption);
    m_caption = AddControl<QLabel>(this, "1101", title);
    m_caption->setAlignment(Qt::AlignCenter);
    units.Place(*m_caption, 7, 5, 216, 16);

    auto* header = AddControl<QLabel>(this, "1085", QStringLiteral("No.  Time      Date      Duration "));
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    header->setFont(fixed);
    units.Place(*header, 7, 25, 216, 9);
    m_list = AddControl<QComboBox>(this, "1078");
    m_list->setFont(fixed);
    units.Place(*m_list, 7, 35, 216, 14);

    units.Place(*AddControl<QLabel>(this, "1092", QStringLiteral("Total Recordings")), 7, 54, 60, 9);
    m_count = AddControl<QLabel>(this, "1093", QStringLiteral("0"));
    units.Place(*m_count, 70, 54, 30, 9);
    units.Place(*AddControl<QLabel>(this, "IDC_RECORDER", QStringLiteral("Recorder")), 130, 54, 35, 9);
    m_status = AddControl<QLabel>(this, "1095", QStringLiteral("Idle"));
    units.Place(*m_status, 168, 54, 55, 9);

    m_clock = AddControl<QLabel>(this, "1089", QStringLiteral("HH:MM:SS"));
    m_clock->setAlignment(Qt::AlignCenter);
    units.Place(*m_clock, 65, 68, 100, 22);
    m_slider = AddControl<QSlider>(this, "1074", Qt::Horizontal);
    units.Place(*m_slider, 7, 95, 216, 14);

    m_play = AddControl<QPushButton>(this, "1005", QStringLiteral("Play"));
    units.Place(*m_play, 7, 128, 50, 14);
    m_restore = AddControl<QPushButton>(this, "1100", QStringLiteral("Restore"));
    units.Place(*m_restore, 62, 128, 50, 14);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 173, 128, 50, 14);

    // The clock and the caption in "Arial" at the clock's height, in the
    // dialog's colour on black.
    QFont clockFont(QStringLiteral("Arial"));
    clockFont.setWeight(QFont::Normal);
    // The font follows the height of the placed clock, less 4 pixels of margin, and is never below
    // 8 pixels.
    clockFont.setPixelSize(std::max(8, m_clock->height() - 4));
    for (QLabel* label : {m_clock, m_caption}) {
        label->setFont(clockFont);
        Colour(*label, m_colour);
    }
    for (QPushButton* button : {m_play, m_restore, ok}) {
        // Keeps Enter on OK even when Play or Restore has the focus; an auto-default button would
        // take it over.
        button->setAutoDefault(false);
    }

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimerTick(); });
    // Only a choice by the user emits activated, so the setCurrentIndex calls in FillList and
    // Choose do not come back here.
    connect(m_list, &QComboBox::activated, this, [this](int index) { Choose(index); });
    connect(m_play, &QPushButton::clicked, this, [this] { OnPlayButton(); });
    connect(m_restore, &QPushButton::clicked, this, [this] { OnRestore(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // During a playback the timer owns the position; a dragged slider is put back at the next
        // tick.
        if (!m_playing) {
            m_position = value;
            UpdateClock();
        }
    });

    // Hidden before FillList, because Choose shows the clock again when there is a recording to
    // show.
    m_clock->hide();
    FillList();
    // A recording may have begun before this window existed, so its state is picked up here.
    if (m_recall != nullptr && m_recall->IsRecording()) {
        ShowRecording();
    }
}

void CRecordSelectDlg::FillList() {
    // The choice is remembered by recording key, since row numbers shift when a newer recording
    // arrives.
    const int chosenKey = m_list->currentIndex() >= 0 ? m_list->currentData().toInt() : -1;
    m_list->clear();
    std::vector<const CRecordingInfo*> recordings;
    if (m_recall != nullptr) {
        for (const auto& [key, recording] : m_recall->Index().Recordings()) {
            recordings.push_back(recording.get());
        }
    }
    // The total counts all recordings, including those cut from the list below.
    m_count->setText(QString::asprintf("%d", static_cast<int>(recordings.size())));
    // Every recording sorted, the newest first; the newest ones are kept.
    std::ranges::stable_sort(recordings, [](const CRecordingInfo* a, const CRecordingInfo* b) {
        // Of two recordings with the same start time, the one with the higher key counts as newer.
        return a->m_tStart != b->m_tStart ? a->m_tStart > b->m_tStart : a->m_nKey > b->m_nKey;
    });
    if (recordings.size() > static_cast<size_t>(kMaxListed)) {
        recordings.resize(static_cast<size_t>(kMaxListed));
    }
    // Numbers run down from the newest: with 600 recordings the list holds 540, numbered 540 at
    // the top to 1 at the bottom.
    int number = static_cast<int>(recordings.size());
    for (const CRecordingInfo* recording : recordings) {
        m_list->addItem(ListItem(number--, *recording), static_cast<int>(recording->m_nKey));
    }
    const int again = chosenKey >= 0 ? m_list->findData(chosenKey) : -1;
    // Falls back to the newest recording when the former choice is no longer listed, and to no
    // choice when the list is empty.
    const int index = again >= 0 ? again : (m_list->count() > 0 ? 0 : -1);
    m_list->setCurrentIndex(index);
    // A refill during a playback must leave the position, the clock and the slider alone.
    if (!m_playing && index >= 0) {
        Choose(index);
    }
}

void CRecordSelectDlg::Choose(int index) {
    if (m_playing || index < 0) {
        return;
    }
    m_list->setCurrentIndex(index);
    const CRecordingInfo* recording = Chosen();
    m_length = recording != nullptr ? static_cast<int>(recording->m_nSeconds) : 0;
    m_start = recording != nullptr ? recording->m_tStart : 0;
    m_position = 0;
    m_clock->show();
    UpdateClock();
    // Changing the range can move the value, which would call back into the slider handler.
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(0, m_length);
    m_slider->setValue(0);
}

// Looks the recording up by its key each time instead of keeping a pointer, so the result can be
// null and callers must check it.
const CRecordingInfo* CRecordSelectDlg::Chosen() const {
    if (m_recall == nullptr || m_list->currentIndex() < 0) {
        return nullptr;
    }
    return m_recall->FindRecording(static_cast<int16_t>(m_list->currentData().toInt()));
}

void CRecordSelectDlg::UpdateClock() {
    // The clock shows the time of day of the moment played: a start of 14:05:09 and a position of
    // 12 give 14:05:21.
    const CTime moment(m_start + m_position);
    m_clock->setText(
        QString::asprintf("%02d:%02d:%02d", moment.GetHour(), moment.GetMinute(), moment.GetSecond()));
}

// These two checks guard the button only; PlayNewest calls TogglePlay without them.
void CRecordSelectDlg::OnPlayButton() {
    if (m_recorder.IsLoggingPlayback()) {
        CMessageBox::Show(kLoggingMessage, kProgramTitle);
        return;
    }
    if (m_recorder.IsSoundOutput()) {
        return;
    }
    TogglePlay();
}

int CRecordSelectDlg::TogglePlay() {
    if (m_playing) {
        EndPlayback();
        m_recorder.StopPlayback();
        return 1;
    }
    // Recording blocks a playback only when the recorder cannot do both at once.
    if (m_recorder.PlaybackState() != CInternalRecorder::kNotPlaying ||
        (m_recorder.InputState() == CInternalRecorder::kRecording && !m_recorder.IsFullDuplex())) {
        CMessageBox::Show(kBusyMessage, kProgramTitle);
        return 0;
    }
    const CRecordingInfo* recording = Chosen();
    if (recording == nullptr) {
        // Returns 1 although nothing started, which is why PlayNewest also looks at m_playing.
        return 1;
    }
    if (recording->m_nSeconds <= 0) {
        return 0;
    }
    m_length = static_cast<int>(recording->m_nSeconds);
    m_start = recording->m_tStart;
    m_list->setEnabled(false);
    m_play->setText(QStringLiteral("Stop"));
    m_playing = true;
    const int from = m_slider->value();
    // Starts where the slider stands, or from the beginning if it is at the end: with a length of
    // 30, a slider at 12 starts at 12 and one at 30 starts at 0.
    m_position = from >= 0 && from < m_length ? from : 0;
    m_clock->show();
    UpdateClock();
    m_timer.start();
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setRange(0, m_length);
        m_slider->setValue(m_position);
    }
    // Comes last, when the dialog is already in its playing state. The position is the offset in
    // seconds.
    m_recorder.StartPlayback(m_telephone, recording->m_nKey, m_position);
    return 1;
}

void CRecordSelectDlg::OnTimerTick() {
    if (!m_playing) {
        return;
    }
    // The position stops at the length, where IsAtEnd turns true, and the playing state stays
    // until EndPlayback: a length of 5 counts 1 to 5 and then holds.
    if (m_position + 1 > m_length) {
        m_position = m_length;
        return;
    }
    ++m_position;
    UpdateClock();
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(m_position);
}

// Resets the dialog only and does not stop the recorder, so callers that cut a playback short call
// StopPlayback too. The position is kept, so the next Play goes on from there.
void CRecordSelectDlg::EndPlayback() {
    m_list->setEnabled(true);
    m_play->setText(QStringLiteral("Play"));
    m_playing = false;
    m_timer.stop();
}

void CRecordSelectDlg::SetControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_restore)}) {
        control->setEnabled(enabled);
    }
}

void CRecordSelectDlg::ShowRecording() {
    m_status->setText(QStringLiteral("Recording"));
    // A full-duplex recorder can play while it records, so the controls stay usable.
    if (!m_recorder.IsFullDuplex()) {
        SetControlsEnabled(false);
    }
}

void CRecordSelectDlg::ShowIdle() {
    m_status->setText(QStringLiteral("Idle"));
    // Brings the recording that has just ended into the list.
    FillList();
    SetControlsEnabled(true);
    // SetControlsEnabled has just unlocked the list, which must stay locked during a playback.
    if (m_playing) {
        m_list->setEnabled(false);
    }
}

void CRecordSelectDlg::OnRestore() {
    // The playback has to end first, because Choose does nothing while m_playing is set.
    if (m_playing) {
        EndPlayback();
        m_recorder.StopPlayback();
    }
    if (m_list->count() > 0) {
        Choose(0);
    }
}

int CRecordSelectDlg::PlayNewest() {
    if (m_list->count() == 0) {
        FillList();
    }
    if (m_list->count() == 0) {
        return 3;
    }
    // Also stops a running playback, so that TogglePlay starts one here and does not stop it.
    OnRestore();
    return TogglePlay() == 1 && m_playing ? 0 : 5;
}

void CRecordSelectDlg::OnOk() {
    // The dialog does not delete itself; the owner gets a different notification for each kind of
    // recorder.
    m_owner.PostNotification(
        m_telephone != 0 ? NotifyId::DestroyTelRecorder : NotifyId::DestroySelectRecorder, 0);
    hide();
}

void CRecordSelectDlg::closeEvent(QCloseEvent* event) {
    // Every way out is OK's.
    event->ignore();
    OnOk();
}

void CRecordSelectDlg::keyPressEvent(QKeyEvent* event) {
    // QDialog would handle Escape by rejecting, which hides the window without telling the owner.
    if (event->key() == Qt::Key_Escape) {
        OnOk();
        return;
    }
    QDialog::keyPressEvent(event);
}
