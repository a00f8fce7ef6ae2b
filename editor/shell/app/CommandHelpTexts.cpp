/*
 * Supplies the explanation shown for a command when the user asks what it does. A fixed table
 * pairs command ids with texts, and a single lookup function searches it by id and hands back the
 * text or null. Nothing here changes at run time, so the lookup needs no set-up and can be called
 * at any moment.
 */
#include "editor/shell/app/CommandHelpTexts.h"

#include "editor/shell/core/CommandIds.h"

namespace {

// One row of the table. It holds only an id and a pointer to a string literal, which is what lets
// the whole table be a compile-time constant.
struct CCommandHelpText {
    // The key of the row. Labels inside the texts are not unique: "Copy:" starts both the row for
    // copying keys and the one for copying a screen, and "Delete:" is shared in the same way, so
    // only the id tells them apart.
    uint32_t id;
    // Label, colon, then the explanation. Long texts are split into adjacent literals that the
    // compiler joins without adding anything, so the space at the end of a piece must stay or two
    // words run together.
    const char* text;
};

// Row order has no effect on the result as long as each id appears once. Unlike a switch, the
// table lets a repeated id compile, and the later row would then never be found. The texts
// describe behaviour coded elsewhere and must change with it: the Run Mode row, for instance,
// mirrors the save, start and close steps of CMainFrame::OnRunMode, and the compressed restore row
// matches its "Nothing was restored" messages.
constexpr CCommandHelpText kCommandHelpTexts[] = {
    {kCmdFileNew, "New: opens an empty screen. It joins a group when you save it."},
    {kCmdFileOpen, "Open: opens a screen of a group for editing."},
    {kCmdFileClose, "Close: closes the active screen, asking first whether to save its changes."},
    {kCmdFileSave, "Save: writes the active screen to its file (Save As when it has none yet)."},
    {kCmdFileSaveAs, "Save As: writes the active screen under a group and name you choose."},
    {kCmdScreenType, "Screen Type: makes the screen a full screen or a pop-up, and places the pop-up."},
    {kCmdFilePrint, "Print: prints the active screen with its keys, on the page set up in Print Setup."},
    {kCmdFilePrintPreview, "Print Preview: shows the printed page of the active screen before printing it."},
    {kCmdFilePrintSetup,
     "Print Setup: chooses the paper, its orientation and its margins for everything the editor prints. "
     "The choice is kept while the editor runs."},
    {kCmdViewToolBar, "Toolbar: shows or hides the toolbar."},
    {kCmdViewStatusBar, "Status Bar: shows or hides the status bar."},
    {kCmdToolBox,
     "Tool Box: shows or hides the Tool Box. Drag from its first cell onto a screen to make a new key of "
     "the function chosen in its list."},
    {kCmdFullScreen,
     "Full Screen: shows the screen as the position shows it, with the position's status bar; Alt+F or "
     "Esc brings the menus back."},
    {kCmdGrid, "Grid: shows or hides the grid. Keys snap to the grid only while it shows."},
    {kCmdGridSettings, "Grid Setting: the spacing of the grid and whether keys snap to it."},
    {kCmdEditUndo, "Undo: puts the keys copied or deleted last back, at the top left of the screen."},
    {kCmdEditCut, "Cut: copies the selected keys and deletes them from the screen."},
    {kCmdEditCopy, "Copy: copies the selected keys, with their functions."},
    {kCmdEditPaste, "Paste: click an empty place of the screen afterwards to put the copied keys there."},
    {kCmdEditClear, "Delete: deletes the selected keys."},
    {kCmdEditSelectAll, "Select All: selects every key of the screen."},
    {kCmdCopyFunction, "Copy Function: takes the function of the one selected key."},
    {kCmdPasteFunction,
     "Paste Function: click keys of the same function type, or empty keys, to give them the copied "
     "function; click an empty place to end."},
    {kCmdLockButtons,
     "Lock Buttons: keys cannot be moved or sized while it is on; a double-click still opens a key."},
    {kCmdBackgroundColour, "Background Color: the colour of the active screen."},
    {kCmdCardCage,
     "Card Cage Assignment: the number of cages, the card in each slot, the names of the cards and their "
     "comments. Double-click a card to set it up."},
    {kCmdPositionSetup, "Operator Position: the settings of the operator position cards."},
    {kCmdTrcSetup, "Transmit Receive: the settings of the transmit receive cards and their channels."},
    {kCmdTriSetup, "Tri-Receive: the settings of the tri-receive cards and their three receivers."},
    {kCmdAudioDistSetup, "Audio Distribution: the settings of the audio distribution card."},
    {kCmdTrTelSetup, "TRC Telephone Interface: the settings of the telephone interface cards."},
    {kCmdQplSetup, "Quad Phone Line: the settings of the phone line cards and their four lines."},
    {kCmdQtiSetup, "Quad Trunk Interface: the settings of the trunk cards and their four trunks."},
    {kCmdAdvancedSetup,
     "Advanced Setup: the settings of the whole system: positions, ANI lists, operator logins, the "
     "caller location layout and the network."},
    {kCmdTrunking, "Trunking: switches the trunked radio functions on or off and edits their database."},
    {kCmdSetUserGroup, "Set User Group: the group of screens the position program shows."},
    {kCmdTriEfjSetup, "TRI-EFJ: the settings of the trunked tri-receive cards."},
    {kCmdTrcEfjSetup, "TRC-EFJ: the settings of the trunked transmit receive cards."},
    {kCmdScreenCopy, "Copy: copies a screen into another group."},
    {kCmdScreenDelete, "Delete: deletes screens of a group."},
    {kCmdBackup, "Backup Configuration: copies the configuration files to the medium in drive A: or B:."},
    {kCmdRestore, "Restore Configuration: copies the configuration files back from drive A: or B:."},
    {kCmdBackupZip, "Backup With Compression: stores the configuration files in one zip archive."},
    {kCmdRestoreZip,
     "Restore Compressed Configuration: takes the configuration back from a zip archive. The archive is "
     "checked whole first; a damaged one changes nothing."},
    {kCmdReportCardCage,
     "Card Cage Assignment report: every card by cage and slot, and the system settings."},
    {kCmdReportPosition, "Operator Position report: the settings of every operator position card."},
    {kCmdReportTrc, "Transmit Receive report: the settings of every transmit receive card."},
    {kCmdReportTri, "Tri-Receive report: the settings of every tri-receive card."},
    {kCmdReportTrTel, "TR-TEL report: the settings of every telephone interface card."},
    {kCmdReportQpl, "QPL report: the settings of every phone line card."},
    {kCmdReportQti, "QTI report: the settings of every trunk card."},
    {kCmdReportEncoder, "Encode Single Buttons report: the paging keys of the screens of the group."},
    {kCmdReportRelay, "Relay Buttons report: the relay keys of the screens of the group."},
    {kCmdReportPunch, "Punch Block report: the wiring of the cards' lines."},
    {kCmdReportAll, "All of the above: writes every report and shows them joined into one file."},
    {kCmdAppAbout, "About: the program's version."},
    {kCmdRunMode,
     "Run Mode: saves the screens you choose to save, starts the position program and closes the editor."},
    {kCmdExitToWindows, "Exit: closes the editor, offering to save changed screens."},
    {kCmdHelp, "Help Topics: opens the editor's help."},
    {kCmdHelpIndex, "Index: the topics of the editor's help."},
    {kCmdHelpUsing, "Using Help: how to find your way in the help and what What's This does."},
    {kCmdContextHelp,
     "What's This: the pointer becomes a question mark; click a menu item, a button or a part of the "
     "window to learn what it does."},
};

}  // namespace

// The returned pointer refers to a string literal, so it stays valid for the whole run and must
// not be freed or written to. Callers have to test for null before making a string of it.
const char* CommandWhatsThis(uint32_t id) {
    // A linear search is enough for a table this short that is read when a user asks for help. It
    // also spares the rows from having to be kept sorted by id.
    for (const CCommandHelpText& entry : kCommandHelpTexts) {
        // The first match ends the search. Asking for kCmdGrid, for example, passes over the file
        // and view rows before it and returns the text that starts with "Grid:".
        if (entry.id == id) {
            return entry.text;
        }
    }
    // An id without a row is an ordinary outcome, not an error: a new command works without help
    // text until a row is added for it.
    return nullptr;
}
