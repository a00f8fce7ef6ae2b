#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/audio/CAudioDevice.h"
#include "runtime/core/recorder/CRecallRecorder.h"
#include "runtime/core/recorder/CRecallRecorderHost.h"
#include "runtime/core/recorder/CRecorderSettings.h"

class CInternalRecorderHost;
class CNotificationHost;
class CPacketSender;
class CPhoneLine;
class CRecallRecorder;

// Lets the operator replay the last minutes of the position's audio. The
// sound card's input carries the selected radio audio on its left channel
// and the telephone audio on its right; the recorder keeps the input
// running in two 10-second buffers and feeds the select recall recorder
// (left) and the telephone recall recorder (right), starts and stops their
// recordings, and plays recordings back through the card's output. Without
// full duplex a playback stops the input until it ends. Alert sounds share
// the output (the sound-output flag); an outside logging program may hold
// it (the logging-playback flag). Main thread only: the device's callbacks
// only post "Recording Complete" (input buffer full) and "Playback
// Complete" (output buffer done, with the stream's handle).
class CInternalRecorder final : public CRecallRecorderHost {
public:
    static constexpr int kSelect = CRecallRecorder::kSelect;
    static constexpr int kTelephone = CRecallRecorder::kTelephone;
    // Input states.
    static constexpr int kClosed = 0;
    static constexpr int kInputRunning = 1;
    static constexpr int kRecording = 2;
    static constexpr int kStoppedForPlayback = 3;
    // Playback states.
    static constexpr int kNotPlaying = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kPlayingLast = 2;
    // Play-last results besides the dialog's.
    static constexpr int kNoRecorder = 1;
    static constexpr int kBusyPlaying = 2;
    static constexpr int kBusyRecording = 4;

    struct SParts {
        CAudioDevice& device;
        CInternalRecorderHost& host;
        // Where the device's done reports go; null: the owner calls
        // OnInputBufferDone and OnPlaybackBufferDone itself.
        CNotificationHost* notifications;
        CPacketSender& sender;
        // The call recording side of the telephone recall recorder.
        CRecallRecorderHost& calls;
        // Makes a missing block file at its full length (default: at once,
        // with no window).
        std::function<bool(const std::filesystem::path&, uint64_t)> buildBlockFile = {};
    };

    // With `demo`, or with neither recorder enabled, the recorder is an
    // inert placeholder. Otherwise the settings' folder is made, the
    // enabled recall recorders are built and the input started; when that
    // fails, Failed() tells.
    CInternalRecorder(bool select, bool telephone, bool demo, const CRecorderSettings& settings,
                      SParts parts);
    ~CInternalRecorder() override;
    CInternalRecorder(const CInternalRecorder&) = delete;
    CInternalRecorder& operator=(const CInternalRecorder&) = delete;

    bool IsDemo() const { return m_demo; }
    bool Failed() const { return m_failed; }
    bool IsFullDuplex() const { return m_fullDuplex; }
    int InputState() const { return m_inputState; }
    int PlaybackState() const { return m_playbackState; }
    int PlaybackKind() const { return m_playbackKind; }
    CRecallRecorder* Recorder(int kind) const;

    int StartRecording(int kind);
    // The telephone recording of a call, for a line whose recording is
    // enabled; the line keeps the call's WAV path.
    void StartTelephoneRecording(CPhoneLine& line);
    void StopRecording(int kind);
    bool IsTelephoneRecording() const;
    // "Recording Complete": the input buffer that filled goes to the
    // recording recall recorders and back to the device.
    void OnInputBufferDone();

    int PlayLast(int kind);
    void StartPlayback(int kind, int16_t key, int offsetSeconds);
    void StopPlayback() override;
    // "Playback Complete" of the recorder's output.
    void OnPlaybackBufferDone(int handle);

    void ShowRecorderDialog(int kind, bool show);
    void HideRecorderDialog(int kind);

    // Set while an alert sound plays through the output.
    void SetSoundOutput(bool on) { m_soundOutput = on; }
    bool IsSoundOutput() const { return m_soundOutput; }
    // Set while an outside logging program plays through the output.
    void SetLoggingPlayback(bool on) { m_loggingPlayback = on; }
    bool IsLoggingPlayback() const { return m_loggingPlayback; }

    // CRecallRecorderHost: the recall recorders' questions.
    void OnRecordingIdle(int kind) override;
    bool IsCallRecordingOn() const override { return m_parts.calls.IsCallRecordingOn(); }
    bool IsAnyLineOnline() const override { return m_parts.calls.IsAnyLineOnline(); }
    std::string MakeCallRecordingPath() override { return m_parts.calls.MakeCallRecordingPath(); }
    std::string GetRecordingPath() const override { return m_parts.calls.GetRecordingPath(); }
    bool IsRecordingOnServer() const override { return m_parts.calls.IsRecordingOnServer(); }
    bool ServerHasLoggingDisk() const override { return m_parts.calls.ServerHasLoggingDisk(); }
    void SwitchToLocalRecording() override { m_parts.calls.SwitchToLocalRecording(); }

private:
    bool StartInput();
    void StopInput();
    bool AddInputBuffer(size_t index);
    bool WriteOutput(size_t index, size_t bytes);
    void CloseOutput();
    void SendSoundPath(bool on);
    void Tell(EAudioError error, int call);

    SParts m_parts;
    bool m_demo = true;
    bool m_failed = false;
    bool m_fullDuplex = false;
    bool m_soundOutput = false;
    bool m_loggingPlayback = false;
    int m_inputState = kClosed;
    int m_playbackState = kNotPlaying;
    int m_playbackKind = kSelect;
    std::array<std::unique_ptr<CRecallRecorder>, 2> m_recorders;

    std::unique_ptr<CAudioInput> m_input;
    std::array<std::vector<int16_t>, 2> m_inputBuffers;
    std::array<uint32_t, 2> m_inputStart{};
    std::array<std::vector<uint8_t>, 2> m_preRoll;
    size_t m_nextDone = 0;

    std::unique_ptr<CAudioOutput> m_output;
    bool m_outputEverOpened = false;
    std::array<std::vector<uint8_t>, 2> m_playBuffers;
    int m_queued = 0;
    size_t m_nextReturned = 0;
};
