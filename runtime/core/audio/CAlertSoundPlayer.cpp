/*
 * Plays one alert sound at a time through the shared output, or beeps when the host can't play
 * sounds. Play interrupts a running playback, reads the file, opens a stream, switches the sound
 * path and flag on and queues the samples. The stream's done report comes back through
 * OnPlaybackComplete, which calls Stop to undo those steps and resume the interrupted playback.
 * Failures before the path is switched on undo only what was done so far.
 */
#include "runtime/core/audio/CAlertSoundPlayer.h"

#include <vector>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CRootFolder.h"
#include "runtime/core/audio/AudioMessages.h"
#include "runtime/core/audio/CAlertSoundHost.h"
#include "runtime/core/audio/SoundFile.h"
#include "runtime/core/audio/SoundPath.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

namespace {

// How long the windows are kept alive after a playback is stopped, before the sound file is read.
constexpr auto kSettleTime = std::chrono::milliseconds(200);
// The longest sound file read: a minute of CD-quality stereo.
constexpr int64_t kMaxSoundSamples = 60 * 44100 * 2;

}  // namespace

CAlertSoundPlayer::CAlertSoundPlayer(CAudioDevice& device, CAlertSoundHost& host, CPacketSender& sender,
                                     CNotificationHost* notifications)
    : m_device(device), m_host(host), m_sender(sender), m_notifications(notifications) {}

CAlertSoundPlayer::~CAlertSoundPlayer() = default;

std::string_view CAlertSoundPlayer::SoundFileName(int number) {
    switch (number) {
        case 1:
            return "diagbell.wav";
        case 2:
            return "timerexp.wav";
        case 3:
            return "auxinput.wav";
        case 4:
            return "emg_ani.wav";
        case 5:
            return "ring.wav";
        default:
            return "error.wav";
    }
}

std::filesystem::path CAlertSoundPlayer::SoundFilePath(int number) {
    return CRootFolder::ProgramPath(SoundFileName(number));
}

void CAlertSoundPlayer::Play(int number) {
    if (!m_host.CanPlaySounds()) {
        m_host.Beep();
        return;
    }
    // The request is dropped, not queued, and without a beep.
    if (m_playing || m_host.IsLoggingPlayback()) {
        return;
    }
    if (const int state = m_host.PlaybackState(); state != 0) {
        // A recall playback in full flow plays on after the sound; one
        // already in its last buffer is over.
        m_resume = state == 1;
        // Read the kind before stopping the playback, as Resume needs it later to name the
        // recording to play on.
        m_resumeKind = m_host.PlaybackKind();
        m_host.StopPlayback();
        m_host.KeepAlive(kSettleTime);
    }
    m_playing = true;
    SSoundFile sound;
    if (!ReadSoundFile(SoundFilePath(number), sound, kMaxSoundSamples)) {
        m_playing = false;
        // Each early exit after the interruption must call Resume, or the stopped recall playback
        // would stay stopped.
        Resume();
        return;
    }
    // The callback runs on the device's thread, so it captures a copy of this pointer and not the
    // player, whose members belong to the main thread.
    CNotificationHost* notifications = m_notifications;
    EAudioError error = EAudioError::none;
    m_output = m_device.OpenOutput(
        sound.format,
        [notifications](int handle) {
            if (notifications != nullptr) {
                notifications->PostNotification(NotifyId::PlaybackComplete, handle);
            }
        },
        error);
    if (m_output == nullptr) {
        // The message is null for failures that are not shown; the sound is then given up
        // silently.
        if (const char* message = AudioErrorMessage(EAudioCall::outputOpen, error)) {
            m_host.ShowMessage(message);
        }
        m_playing = false;
        Resume();
        return;
    }
    SendSoundPath(m_sender, true);
    m_host.SetSoundOutput(true);
    if (m_output->Write(sound.samples) != EAudioError::none) {
        // Switch the path and the flag off again with the sound.
        Stop();
    }
}

void CAlertSoundPlayer::Stop() {
    // Makes a second call harmless: path, flag and resume are handled once per sound.
    if (!m_playing) {
        return;
    }
    if (m_output != nullptr) {
        m_output->Reset();
        m_output.reset();
    }
    // Cleared before Resume, so the player already counts as idle when the host restarts its
    // playback.
    m_playing = false;
    m_host.SetSoundOutput(false);
    SendSoundPath(m_sender, false);
    Resume();
}

bool CAlertSoundPlayer::OnPlaybackComplete(int handle) {
    // The handle tells this sound's report from the recorder's. A report arriving after Stop is
    // also turned away, because the stream is gone by then.
    if (!m_playing || m_output == nullptr || m_output->Handle() != handle) {
        return false;
    }
    Stop();
    return true;
}

void CAlertSoundPlayer::Resume() {
    if (m_resume) {
        // Cleared first so that one interruption leads to one resume.
        m_resume = false;
        m_host.ResumePlayback(m_resumeKind);
    }
}
