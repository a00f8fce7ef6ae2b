#pragma once

#include <string_view>

// What the internal recorder asks of the operator interface: its two
// recorder dialogs (kind 0 select, 1 telephone) and its message boxes. The
// defaults answer "no dialogs": nothing is shown and a play-last finds no
// recording.
class CInternalRecorderHost {
public:
    virtual ~CInternalRecorderHost() = default;

    // The recorder of the kind started recording, went idle, or its
    // playback ended.
    virtual void ShowRecording(int /*kind*/) {}
    virtual void ShowIdle(int /*kind*/) {}
    virtual void EndPlayback(int /*kind*/) {}
    // The kind's dialog (made when needed, not shown) plays its newest
    // recording: 0 started, 3 no recording, 5 refused.
    virtual int PlayNewest(int /*kind*/) { return 3; }
    // Shows the kind's dialog, made on first use; hides it.
    virtual void ShowDialog(int /*kind*/) {}
    virtual void HideDialog(int /*kind*/) {}
    virtual void ShowMessage(std::string_view /*text*/) {}
};
