#pragma once

#include <QDialog>

class CToneGenerator;
class QComboBox;
class QPushButton;
class QSlider;

// "Test Position Ring Sounds": plays a chosen ring sound on a chosen
// speaker at a chosen ring volume, so a technician hears each one. Every
// way out (OK, Escape, the window's close) stops the sound and sets the
// position's speaker levels back from its stored volumes. Main thread
// only; modal.
class CRingTestDlg : public QDialog {
public:
    static constexpr int IDD = 142;
    static constexpr int kStartVolume = 20;

    CRingTestDlg(CToneGenerator& tones, QWidget* parent = nullptr);

    bool IsRunning() const { return m_running; }
    // The ring volume at the slider's position goes to the ring speaker.
    void SendRingVolume();

    void done(int result) override;

private:
    void OnStartStop();

    CToneGenerator& m_tones;
    QComboBox* m_sound = nullptr;
    QComboBox* m_speaker = nullptr;
    QSlider* m_volume = nullptr;
    QPushButton* m_start = nullptr;
    bool m_running = false;
};
