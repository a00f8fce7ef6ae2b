#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class COpfnMacroArray;

// The operator dialogs the console, macro and trunking keys open: each runs
// modally through CMessageBox::RunModal with its dialog id, so a scripted
// message box host can answer it in tests. Each returns the button that
// ended it (IDOK, IDCANCEL, or the macro list's "Start List") and, on OK,
// the values chosen in its arguments; on any other answer the arguments are
// left as they were.
//
// One object is installed for the program; until then (and in tests that
// install none) every dialog is asked through RunModal and answers IDCANCEL
// without showing anything. Main thread only.
class COperatorDialogHost {
public:
    static constexpr int kSetDateTimeDialog = 123;
    static constexpr int kMacroListDialog = 145;
    static constexpr int kMessageTextDialog = 146;
    static constexpr int kTouchKeyboardDialog = 152;
    static constexpr int kGroupSelectDialog = 156;
    static constexpr int kUnitSelectDialog = 157;
    // The macro list's "Start List" button.
    static constexpr int kStartList = 3;

    virtual ~COperatorDialogHost() = default;

    // The macro list (145): edits a Macro Run Mode key's steps, inserting
    // the steps the recorder holds on request; empties the recorder when it
    // ends. kStartList when "Start List" ended it, else IDOK.
    virtual int RunMacroList(COpfnMacroArray& steps, COpfnMacroArray& recorder);
    // The message text (146): a label over a read-only text.
    virtual int RunMessageText(std::string_view label, std::string_view text);
    // "Set Date And Time" (123).
    virtual int RunSetDateTime();
    // The on-screen keyboard (152) with its prompt; `password` shows '*'
    // for each character. On OK `text` holds what was typed.
    virtual int RunTouchKeyboard(std::string_view prompt, bool password, std::string& text);
    // The talk group choice (156), starting at `groupId`; on OK the group
    // chosen.
    virtual int RunGroupSelect(uint16_t& groupId);
    // The radio unit choice (157), starting at the unit and its site and
    // home; on OK the unit chosen with its site and home.
    virtual int RunUnitSelect(uint16_t& unitId, uint16_t& site, uint16_t& home);
};

// The installed dialogs, or the defaults when none are installed.
COperatorDialogHost& OperatorDialogHost();
// Installs (or removes, with null) them; the caller keeps ownership and
// removes them before they go.
void InstallOperatorDialogHost(COperatorDialogHost* dialogs);
