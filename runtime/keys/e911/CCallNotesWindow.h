#pragma once

#include <string_view>

#include "platform/CTime.h"

// The "Enter Call Notes" dialog as its key sees it: a modeless window
// without parent, created hidden by the key and refilled for each call. Its
// OK hands the notes to the owner's SubmitNotes, its Cancel calls the
// owner's CancelNotes; it never closes itself.
class CCallNotesWindow {
public:
    virtual ~CCallNotesWindow() = default;
    // Prepares the dialog for a call: the line name and pickup time are
    // shown, the notes emptied.
    virtual void SetCall(std::string_view lineName, CTime callTime) = 0;
    virtual void ShowCentred() = 0;
    virtual void Hide() = 0;
};
