#pragma once

#include <string_view>

// The "Initialization Status" window of the start-up thread: its activity
// text, a progress bar and an "Exit" button (which sets the position state to
// exit requested). The start-up handler calls it only from its own thread;
// an implementation with a window runs the calls on the GUI thread. Updates
// while the window is not shown do nothing. This base shows nothing (a
// position without a screen, tests).
class CInitStatusDisplay {
public:
    virtual ~CInitStatusDisplay() = default;

    // Creates and shows the window at 200,200 on top, with "Activity:" and
    // the text "Starting Initialization".
    virtual void ShowStatusDialog() {}
    // Destroys the window (the display object stays).
    virtual void HideStatusDialog() {}
    // The activity text of an index 0 to 11 (InitActivityText).
    virtual void SetActivity(int /*index*/) {}
    // Progress range 0..range and the step of StepProgress.
    virtual void SetProgressRange(int /*range*/, int /*step*/) {}
    virtual void StepProgress() {}
    virtual void SetProgressPos(int /*position*/) {}
    // Whether the window exists.
    virtual bool IsShown() const { return false; }
};

// Number of activity texts.
inline constexpr int kInitActivityCount = 12;
// The activity text of an index 0 to 11; empty for any other index.
std::string_view InitActivityText(int index);
// The text shown when the window appears.
inline constexpr std::string_view kInitStartingText = "Starting Initialization";
