/*
 * Lets a user hear a ring sound on a chosen speaker, with the tone generator making the sound and
 * card packets setting the volume. The constructor sends the starting volume, OnStartStop switches
 * the tone, and SendRingVolume repeats the volume packet after each drag of the slider. These
 * packets change the live ring speaker level, so done has to put the stored levels back.
 */
#include "runtime/ui/CRingTestDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "model/CardOpcodes.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/keys/audio/SpeakerLevels.h"
#include "runtime/keys/radio/VolumeMacroOps.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

CRingTestDlg::CRingTestDlg(CToneGenerator& tones, QWidget* parent) : QDialog(parent), m_tones(tones) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Test Position Ring Sounds"));
    const CDialogUnits units(8);
    units.SetUp(*this, 200, 110);

    units.Place(*AddControl<QLabel>(this, "IDC_RING_SOUND", QStringLiteral("Ring Sound")), 7, 7, 60, 9);
    m_sound = AddControl<QComboBox>(this, "1313");
    m_sound->addItems({QStringLiteral("Admin. Sound"), QStringLiteral("E911 Sound")});
    // The row index is what StartTestTone receives, so the order matters: "Ring Sound 3" is index
    // 2 and "Ring Sound 12" is index 11.
    for (int i = 3; i <= 12; ++i) {
        m_sound->addItem(QStringLiteral("Ring Sound %1").arg(i));
    }
    m_sound->setCurrentIndex(0);
    units.Place(*m_sound, 7, 17, 90, 14);

    units.Place(*AddControl<QLabel>(this, "IDC_SPEAKER", QStringLiteral("Speaker")), 103, 7, 60, 9);
    m_speaker = AddControl<QComboBox>(this, "1316");
    // Row 0 means no monitor, which makes the index of "Monitor 4" equal to 4.
    m_speaker->addItem(QStringLiteral("Unselect"));
    for (int i = 1; i <= 10; ++i) {
        m_speaker->addItem(QStringLiteral("Monitor %1").arg(i));
    }
    m_speaker->setCurrentIndex(0);
    units.Place(*m_speaker, 103, 17, 90, 14);

    units.Place(*AddControl<QLabel>(this, "IDC_RING_VOLUME", QStringLiteral("Ring Volume")), 7, 38, 60, 9);
    m_volume = AddControl<QSlider>(this, "1315", Qt::Horizontal);
    m_volume->setRange(0, 100);
    m_volume->setTickInterval(10);
    m_volume->setTickPosition(QSlider::TicksBelow);
    m_volume->setValue(kStartVolume);
    units.Place(*m_volume, 7, 48, 186, 18);

    m_start = AddControl<QPushButton>(this, "1008", QStringLiteral("Start"));
    units.Place(*m_start, 7, 89, 50, 14);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 143, 89, 50, 14);

    // Sends one packet when the slider is let go, not one for every step of a drag.
    connect(m_volume, &QSlider::sliderReleased, this, [this] { SendRingVolume(); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStartStop(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    // Brings the speaker to the slider's starting value before the first tone.
    SendRingVolume();
}

void CRingTestDlg::SendRingVolume() {
    SendCardPacket(OwnCardPacket(kAddrLocalCic, CardOp::SpeakerLevel, 0,
                                 {SpeakerCodes[kSpeakerRing], VolumeToLevelCode(m_volume->value(), 0, 100)}));
}

void CRingTestDlg::OnStartStop() {
    if (m_running) {
        m_tones.StopTestTone();
        m_running = false;
        m_start->setText(QStringLiteral("Start"));
    } else {
        m_start->setText(QStringLiteral("Stop"));
        m_tones.StartTestTone(m_sound->currentIndex(), m_speaker->currentIndex());
        m_running = true;
    }
    // The tone took both indexes when it started, so the lists are locked until it stops and
    // always show what is being heard.
    m_sound->setEnabled(!m_running);
    m_speaker->setEnabled(!m_running);
}

// QDialog leads accept, reject and the window's close through done, so this one override covers
// them.
void CRingTestDlg::done(int result) {
    // Every way out leaves the position as OK does: no test sound, the
    // speakers at their stored levels.
    if (m_running) {
        OnStartStop();
    }
    VolumeMacro::ApplySpeakerLevels(ThePositionRuntime().LocalVolumeItem(), false);
    QDialog::done(result);
}
