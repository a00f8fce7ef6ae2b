#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/core/app/CRecorderNotifyHost.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/core/audio/CAlertSoundHost.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorderHost.h"
#include "runtime/core/recorder/CLoggingPlaybackHost.h"

class CAlertSoundPlayer;
class CAudioDevice;
class CInternalRecorder;
class CPlaybackIf;
class CNotificationHost;
class CRecallRecorderHost;
class CRecordSelectDlg;
class QWidget;

// The main frame's sound output and internal recorder: the alert sounds (a
// bell, a timer, an input alarm, an emergency call, a ring), the recorder
// the start-up makes, and the recorder's display, recording and playback
// commands. Sounds play through the recorder's output, so without a
// recorder that records in full duplex every sound is a beep. Main thread
// only; the device's done reports come back as "Recording Complete" and
// "Playback Complete". Registered with the notification dispatcher by
// whoever makes it.
class CFrameRecorder final : public CAlertSoundHost,
                             public CRecorderNotifyHost,
                             public CInternalRecorderHost,
                             public CStartUpRecorder,
                             public CLoggingPlaybackHost {
public:
    struct SParts {
        // The sound card (an in-memory one until the position opens a real
        // one).
        std::unique_ptr<CAudioDevice> device;
        // Where the device's reports and the recorder's commands go.
        CNotificationHost& commands;
        // Lets the windows run for a while.
        std::function<void(std::chrono::milliseconds)> keepAlive;
        // The pop-up screens drawn again after a recorder window closed.
        std::function<void()> redrawPopups;
        // The main window the recorder windows are centred on.
        QWidget* window = nullptr;
    };

    explicit CFrameRecorder(SParts parts);
    ~CFrameRecorder() override;
    CFrameRecorder(const CFrameRecorder&) = delete;
    CFrameRecorder& operator=(const CFrameRecorder&) = delete;

    // 32874, the input alarm timer and the keys: sound 1 to 5, else the
    // error sound.
    void PlayAlertSound(int number) override;
    // Ends the sound playing (its end, exit, program mode).
    void StopAlertSound();
    bool IsSoundPlaying() const;
    // 32857-32870.
    void OnRecorderCommand(uint32_t id, intptr_t param) override;

    // The recorder the start-up made; null when there is none.
    CInternalRecorder* Recorder() const { return m_recorder.get(); }
    // Deletes the recorder (exit, program mode).
    void DeleteRecorder();
    CAudioDevice& Device() { return *m_device; }
    // Puts the sound card chosen at start-up in place of the one the frame
    // began with; only before the start-up made the recorder (a recorder
    // there keeps its card).
    void SetDevice(std::unique_ptr<CAudioDevice> device);

    // CStartUpRecorder
    bool Create(bool selectOn, bool telephoneOn, bool demo) override;
    void Discard() override { DeleteRecorder(); }

    // CInternalRecorderHost: the recorder windows, made on first use.
    void ShowRecording(int kind) override;
    void ShowIdle(int kind) override;
    void EndPlayback(int kind) override;
    int PlayNewest(int kind) override;
    void ShowDialog(int kind) override;
    void HideDialog(int kind) override;
    CRecordSelectDlg* Dialog(int kind) const;

    // The automation object through which an outside logging recorder
    // switches the playback path.
    CPlaybackIf& PlaybackIf() { return *m_playbackIf; }
    // CLoggingPlaybackHost
    bool CanSwitchLoggingPlayback() const override;
    void SetLoggingPlayback(bool on) override;

    // CAlertSoundHost
    bool CanPlaySounds() const override;
    bool IsLoggingPlayback() const override;
    int PlaybackState() const override;
    int PlaybackKind() const override;
    void StopPlayback() override;
    void KeepAlive(std::chrono::milliseconds duration) override;
    void ResumePlayback(int kind) override;
    void SetSoundOutput(bool on) override;
    void Beep() override;
    void ShowMessage(std::string_view text) override;

private:
    // Packets go through the position's sender as it is at the time of
    // sending.
    class CRuntimeSender final : public CPacketSender {
    public:
        int Send(const CCardPacket& packet, CKelvoThread* thread = nullptr) override {
            return SendCardPacket(packet, thread);
        }
    };

    bool IsUsable() const;
    CRecordSelectDlg& MakeDialog(int kind);
    void PlayLast(int kind);
    void Record(int kind, bool start);

    std::unique_ptr<CAudioDevice> m_device;
    CNotificationHost& m_commands;
    std::function<void(std::chrono::milliseconds)> m_keepAlive;
    std::function<void()> m_redrawPopups;
    CRuntimeSender m_sender;
    std::unique_ptr<CRecallRecorderHost> m_calls;
    std::unique_ptr<CAlertSoundPlayer> m_player;
    std::unique_ptr<CPlaybackIf> m_playbackIf;
    QWidget* m_window;
    // The recorder windows, destroyed before the recorder.
    std::unique_ptr<CInternalRecorder> m_recorder;
    std::array<std::unique_ptr<CRecordSelectDlg>, 2> m_dialogs;
};
