#pragma once

class CPhoneLine;

// The internal recorder as the telephone line handlers and the server link
// use it: whether it records a call, and the start and stop of the
// telephone recording of a call. Main thread only.
class CInternalRecorder {
public:
    // Recording kinds.
    static constexpr int kSelect = 0;
    static constexpr int kTelephone = 1;

    virtual ~CInternalRecorder() = default;
    // Whether the telephone recall recorder records a call now (false when
    // the recorder has none).
    virtual bool IsTelephoneRecording() const = 0;
    // Starts recording the call of the line (only for a line whose
    // recording is enabled).
    virtual void StartTelephoneRecording(CPhoneLine& line) = 0;
    // Ends the running recording of the kind.
    virtual void StopRecording(int kind) = 0;
};
