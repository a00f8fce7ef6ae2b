#pragma once

#include <string>

// What a recall recorder asks of the program around it: the dialog that
// shows its state, the playback it may have to stop, and for the telephone
// recorder the call recording side (the telephone line controller and the
// server link). The defaults answer "not in use": no dialog, no call
// recordings.
class CRecallRecorderHost {
public:
    virtual ~CRecallRecorderHost() = default;

    // The recorder of the kind finished its recording.
    virtual void OnRecordingIdle(int /*kind*/) {}
    // The recording being played is about to be overwritten.
    virtual void StopPlayback() {}

    // A call-recording option of the own position card is on.
    virtual bool IsCallRecordingOn() const { return false; }
    // At least one telephone line is on line here.
    virtual bool IsAnyLineOnline() const { return false; }
    // Names the current call's recording and makes its WAV path; empty when
    // there is none.
    virtual std::string MakeCallRecordingPath() { return {}; }
    // The current call's recording path.
    virtual std::string GetRecordingPath() const { return {}; }
    // Calls are recorded on the server.
    virtual bool IsRecordingOnServer() const { return false; }
    // The server has a logging disk to take the recordings.
    virtual bool ServerHasLoggingDisk() const { return false; }
    // The recording goes to the local recordings folder after all.
    virtual void SwitchToLocalRecording() {}
};
