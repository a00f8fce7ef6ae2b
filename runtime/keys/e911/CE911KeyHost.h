#pragma once

#include <memory>
#include <string>

#include "runtime/keys/e911/CCallNotesWindow.h"

class CCallNotesEntryHndlr;
class CNetworkManagerDlg;

// What the E911 keys ask of program parts built apart from them: the
// operator dialogs they open, the name of the current screen group and the
// network server link. Each modal dialog returns IDOK with the text
// entered, or IDCANCEL.
//
// One object is installed for the program; until then (and in tests that
// install none) every dialog answers IDCANCEL without showing anything,
// there is no call notes dialog, the group name is empty and the server
// link is the one the telephone line controller's services offer (none
// without them). Main thread only.
class CE911KeyHost {
public:
    virtual ~CE911KeyHost() = default;

    static constexpr int kMessageEntryDialog = 181;
    static constexpr int kAliRequestDialog = 176;

    // The message entry dialog ("Enter A Message To Send"): the operator's
    // free text for a printed or faxed ALI record.
    virtual int RunMessageEntry(std::string& message);
    // The ALI request keypad ("ALI Request"): the number whose ALI is
    // asked for.
    virtual int RunAliRequest(std::string& number);
    // The name of the screen group the position shows.
    virtual std::string GetCurrentGroupName() { return {}; }
    // A new, hidden call notes dialog ("Enter Call Notes") reporting to the
    // owner; null when the program has none.
    virtual std::unique_ptr<CCallNotesWindow> CreateCallNotesDialog(CCallNotesEntryHndlr& /*owner*/) {
        return nullptr;
    }
    // The network server link; null when there is none.
    virtual CNetworkManagerDlg* GetServerLink();
};

// The installed parts, or the defaults when none are installed.
CE911KeyHost& E911KeyHost();
// Installs (or removes, with null) them; the caller keeps ownership and
// removes them before they go.
void InstallE911KeyHost(CE911KeyHost* parts);
