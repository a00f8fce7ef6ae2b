#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/audio/CPosVolData.h"

class CArchive;
class CIntercomDialogWindow;

// The position's one store of how loud each other position is heard and on
// which speaker, with a stored set-up (the volume macro) and the all-muted
// state of Position All Mute; it sends the position level and speaker
// commands and owns the Position Intercom dialog.
//
// Positions are named by PIC card name and kept by card index. After Load
// both maps hold one entry for every PIC card of the card table (the own
// position too) and no other. Names that are not a card, cards that are not
// a PIC, and the own position are skipped silently.
//
// Files (framework archives, little-endian):
//   "PosVol.set" in the program folder: DWORD version (1), DWORD all-muted
//     flag, the position volume map;
//   "PosVMac.set" in the current group folder: the macro map only.
// A map is a word map: the entry count, then per entry the WORD card index
// and a CPosVolData object record; entries are written in ascending card
// index order. A damaged or cut file is ignored whole.
// Files are saved atomically. Main thread only.
class CPosVolStore : public CFunctionHndlr {
public:
    using Map = std::map<uint16_t, std::unique_ptr<CPosVolData>, std::less<>>;
    static constexpr uint32_t kPosVolStoreVersion = 1;
    // The dialog is kept this far inside the screen's right and bottom edge.
    static constexpr int kDialogMargin = 400;

    // Empty maps, version 1, not muted; creates the intercom dialog hidden.
    CPosVolStore();
    ~CPosVolStore() override;
    CPosVolStore(const CPosVolStore&) = delete;
    CPosVolStore& operator=(const CPosVolStore&) = delete;

    // Reads both files (a missing or damaged one leaves its map empty and,
    // for "PosVol.set", version and all-muted flag as they were), then
    // fills both maps to the card table's positions.
    void Load();
    // The "PosVol.set" layout. Loading raises CArchiveException on a
    // damaged block and then changes nothing.
    void Serialize(CArchive& ar) override;
    // Writes "PosVol.set"; false when it could not be written.
    bool SavePosVol();
    // Removes entries that are not a PIC card of the card table and adds a
    // new entry (level 0, speaker 0) for every PIC card without one.
    static void SyncWithPositions(Map& map);

    // Sends the position level command (opcode 81, sub-type 1, to the own
    // position: the position's audio slot 1, the level); with store also
    // records the level.
    void SetPositionVolume(std::string_view name, int level, int store);
    // Records the speaker and sends the position speaker command (opcode 83,
    // sub-type 1, to the own position: the position's audio slot 1, 22 - n),
    // then the recorded level.
    void SetPositionSpeaker(std::string_view name, int speaker);
    // The recorded level; 0 when none.
    int GetPositionLevel(std::string_view name) const;

    // Silences every other position (level 0, records kept), or gives each
    // its recorded level back; both save "PosVol.set" when something changed
    // since it was last read or written (each Position All Mute key's
    // refresh at start-up only repeats the loaded state).
    void MuteAllPositions();
    void UnmuteAllPositions();
    int IsAllMuted() const { return m_nAllMuted; }

    // Sends and records the macro's levels, refreshes the Position Volume
    // keys (type 114 event 0) and saves "PosVol.set".
    void ApplyMacro();
    // Copies every level and speaker into the macro and writes "PosVMac.set".
    bool StoreMacro();

    // Shows the intercom dialog at (x, y) kept on the screen; nothing while
    // it is shown or when there is none.
    void ShowIntercomDlg(int x, int y);
    // The dialog closed (or is to close): hides it.
    void HideIntercomDlg();
    int IsDialogShown() const { return m_nDialogShown; }

    const Map& Positions() const { return m_positions; }
    const Map& Macro() const { return m_macro; }
    uint32_t GetVersion() const { return m_dwVersion; }
    CIntercomDialogWindow* GetDialog() const { return m_pDialog.get(); }

    // Where "PosVol.set" lives: the program folder under the root.
    static std::filesystem::path PosVolPath();
    static constexpr std::string_view kPosVolFile = "PosVol.set";
    static constexpr std::string_view kMacroFile = "PosVMac.set";

private:
    // The card index of a position name; -1 for a name that is not a card
    // or names the own position.
    static int OtherPositionIndex(std::string_view name);
    void SendLevel(uint16_t index, int level);
    void SendSpeaker(uint16_t index, int speaker);

    uint32_t m_dwVersion = kPosVolStoreVersion;
    int32_t m_nAllMuted = 0;
    Map m_positions;
    Map m_macro;
    std::unique_ptr<CIntercomDialogWindow> m_pDialog;
    int32_t m_nDialogShown = 0;
    // A level, a speaker or the all-muted state changed since "PosVol.set"
    // was last read or written.
    bool m_bUnsaved = false;
};

// The position's store: null until the screens are ready. The program
// installs the store it creates and removes it before it goes.
CPosVolStore* GetPosVolStore();
void InstallPosVolStore(CPosVolStore* store);
