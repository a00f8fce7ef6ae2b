#pragma once

#include <cstdint>
#include <string>

#include <QDialog>
#include <QTimer>

class CInternalRecorder;
class CNotificationHost;
class CRecallRecorder;
class CRecordingInfo;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The "Select Record" window of one recall recorder (select or telephone):
// its recordings newest first, Play/Stop with a position slider and a clock
// of the moment played, and Restore to go back to the newest. The internal
// recorder tells it when a recording starts and ends and when a playback
// is over; OK (or any close) asks the main frame to take it away. Main
// thread only.
class CRecordSelectDlg : public QDialog {
public:
    static constexpr int IDD = 155;
    // The most recordings listed: the newest ones.
    static constexpr int kMaxListed = 540;
    // Colours of the caption and the clock (as red, green, blue).
    static constexpr QRgb kTelephoneColour = 0x00FF00;
    static constexpr QRgb kSelectColour = 0x00FFFF;

    // `telephone` 0 for the select recorder, 1 for the telephone one;
    // `recall` may be null (a demo recorder).
    CRecordSelectDlg(CNotificationHost& owner, int telephone, CRecallRecorder* recall,
                     CInternalRecorder& recorder, const std::string& caption);

    // 1 when it stopped or started a playback, 0 when refused.
    int TogglePlay();
    bool IsAtEnd() const { return m_position >= m_length; }
    void EndPlayback();
    void ShowRecording();
    void ShowIdle();
    // Plays the newest recording: 3 none, 0 started, 5 refused.
    int PlayNewest();

    bool IsPlaying() const { return m_playing; }
    int Position() const { return m_position; }
    // Advances the playback clock a second (the timer does it).
    void OnTimerTick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillList();
    void Choose(int index);
    void OnPlayButton();
    void OnRestore();
    void OnOk();
    void UpdateClock();
    void SetControlsEnabled(bool enabled);
    const CRecordingInfo* Chosen() const;

    CNotificationHost& m_owner;
    int m_telephone;
    CRecallRecorder* m_recall;
    CInternalRecorder& m_recorder;
    QRgb m_colour;
    bool m_playing = false;
    int m_length = 0;
    int m_position = 0;
    int64_t m_start = 0;
    QTimer m_timer;

    QLabel* m_caption = nullptr;
    QComboBox* m_list = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_restore = nullptr;
    QLabel* m_clock = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_status = nullptr;
};
