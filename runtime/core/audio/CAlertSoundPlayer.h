#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "runtime/core/audio/CAudioDevice.h"

class CAlertSoundHost;
class CNotificationHost;
class CPacketSender;

// Plays the operator's alert sounds (a bell, a timer, an input alarm, an
// emergency call, a ring) through the sound card output the internal
// recorder uses. One sound at a time: a sound asked for while another plays
// is dropped. A recall playback that was playing is stopped for the sound
// and played on after it. The local interface card is told to switch its
// sound path on (and off again at the end). Main thread only; the device's
// done report comes back as "Playback Complete" with the stream's handle.
class CAlertSoundPlayer {
public:
    // Sounds go to `device`; its done reports are posted to `notifications`
    // (none: the owner calls OnPlaybackComplete itself); packets go to
    // `sender`.
    CAlertSoundPlayer(CAudioDevice& device, CAlertSoundHost& host, CPacketSender& sender,
                      CNotificationHost* notifications);
    ~CAlertSoundPlayer();
    CAlertSoundPlayer(const CAlertSoundPlayer&) = delete;
    CAlertSoundPlayer& operator=(const CAlertSoundPlayer&) = delete;

    // The sound file of a sound number (1 to 5; any other is the error
    // sound), in the program folder.
    static std::string_view SoundFileName(int number);
    static std::filesystem::path SoundFilePath(int number);

    void Play(int number);
    // Ends the sound playing (at its end, at exit and for program mode).
    void Stop();
    // A "Playback Complete" report: true when it was the sound's (which
    // then ends), false when it belongs to the recorder.
    bool OnPlaybackComplete(int handle);
    bool IsPlaying() const { return m_playing; }

private:
    void Resume();

    CAudioDevice& m_device;
    CAlertSoundHost& m_host;
    CPacketSender& m_sender;
    CNotificationHost* m_notifications;
    std::unique_ptr<CAudioOutput> m_output;
    bool m_playing = false;
    bool m_resume = false;
    int m_resumeKind = 0;
};
