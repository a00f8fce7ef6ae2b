#pragma once

#include <memory>
#include <string_view>

#include "platform/CTime.h"

class CCallNotesEntryHndlr;
class CNetworkManagerDlg;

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

// What the E911 keys need of the program's windows: the call notes
// dialog. The program installs its own; until then there is no dialog.
// Main thread only.
class CE911KeyHost {
public:
    virtual ~CE911KeyHost() = default;
    // A new, hidden call notes dialog reporting to the owner; null when the
    // program has none.
    virtual std::unique_ptr<CCallNotesWindow> CreateCallNotesDialog(CCallNotesEntryHndlr& /*owner*/) {
        return nullptr;
    }
};

// The installed host; a host that has nothing while none is installed.
CE911KeyHost& TheE911KeyHost();
// Installs (or removes, with null) it; the caller keeps ownership and
// removes it before it goes.
void InstallE911KeyHost(CE911KeyHost* host);

// The network server link the telephone line controller's services offer;
// null while there is none (requests and notes are then not sent).
CNetworkManagerDlg* E911ServerLink();
