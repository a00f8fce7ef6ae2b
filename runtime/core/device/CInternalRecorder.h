#pragma once

class CPhoneLine;

// One of the internal recorder's two recall recorders (the select audio's
// or the telephone audio's): whether it is recording a call now.
class CRecallRecorder {
public:
    virtual ~CRecallRecorder() = default;
    virtual bool IsRecording() const = 0;
};

// The internal recorder as the telephone line handlers and the server link
// use it: its telephone recall recorder and the start and stop of the
// telephone recording of a call. Main thread only.
class CInternalRecorder {
public:
    // Recording kinds.
    static constexpr int kSelect = 0;
    static constexpr int kTelephone = 1;

    virtual ~CInternalRecorder() = default;
    // The telephone recall recorder; null when the recorder has none.
    virtual CRecallRecorder* GetTelephoneRecorder() = 0;
    // Starts recording the call of the line (only for a line whose
    // recording is enabled).
    virtual void StartTelephoneRecording(CPhoneLine& line) = 0;
    // Ends the running recording of the kind.
    virtual void StopRecording(int kind) = 0;
};
