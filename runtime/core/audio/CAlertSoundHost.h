#pragma once

#include <chrono>
#include <string_view>

// What the alert sound player asks of the main frame and the internal
// recorder it shares the sound output with. The defaults answer "no
// recorder": every sound is a beep.
class CAlertSoundHost {
public:
    virtual ~CAlertSoundHost() = default;

    // A usable internal recorder with full-duplex recording: sounds play
    // through its output; otherwise a sound is a beep.
    virtual bool CanPlaySounds() const { return false; }
    // An outside logging program plays through the output now.
    virtual bool IsLoggingPlayback() const { return false; }
    // The recorder's playback state (0 none, 1 playing, 2 playing the last
    // buffer) and the kind of recorder playing.
    virtual int PlaybackState() const { return 0; }
    virtual int PlaybackKind() const { return 0; }
    virtual void StopPlayback() {}
    // Keeps the windows alive for a while (the stopped playback settles).
    virtual void KeepAlive(std::chrono::milliseconds /*duration*/) {}
    // Plays the recording of the kind's dialog on, unless it is at its end.
    virtual void ResumePlayback(int /*kind*/) {}
    // The recorder's sound-output flag: set while a sound plays.
    virtual void SetSoundOutput(bool /*on*/) {}
    virtual void Beep() {}
    virtual void ShowMessage(std::string_view /*text*/) {}
};
