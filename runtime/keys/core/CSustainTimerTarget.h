#pragma once

// A key handler that holds a function for as long as a countdown runs (the
// press-and-hold keys, talk delay, All Mute). The status bar calls it once
// when the countdown it started for the handler runs out.
class CSustainTimerTarget {
public:
    virtual ~CSustainTimerTarget() = default;
    virtual void OnSustainTimer(int value) = 0;
};
