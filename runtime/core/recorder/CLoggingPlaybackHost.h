#pragma once

// What the logging playback switch asks of the position: whether its sound
// output may be handed to an outside logging recorder now, and the flag that
// keeps the position's own sounds and recall playbacks off it meanwhile.
class CLoggingPlaybackHost {
public:
    virtual ~CLoggingPlaybackHost() = default;
    // False without an internal recorder, while it plays a recording back,
    // or while an alert sound holds the sound output.
    virtual bool CanSwitchLoggingPlayback() const = 0;
    virtual void SetLoggingPlayback(bool on) = 0;
    virtual bool IsLoggingPlayback() const = 0;
};
