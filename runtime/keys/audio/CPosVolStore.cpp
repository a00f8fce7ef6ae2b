/*
 * Keeps a listening level and speaker for the positions in the card table, sends them to this
 * position's own address and stores them on disk. Two maps keyed by card index hold the data: the
 * current settings, saved together with the muted flag, and the macro, saved under the current
 * group's path. Load fills both and matches them to the card table; the setters only change
 * entries that exist. A changed level, speaker or muted flag marks the settings unsaved until
 * SavePosVol succeeds. Muting sends level 0 but leaves the recorded levels alone, which is what
 * lets unmuting restore them.
 */
#include "runtime/keys/audio/CPosVolStore.h"

#include <system_error>

#include "model/CardOpcodes.h"
#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/core/CMainFrameHost.h"

namespace {

constexpr int kSpeakerBase = 22;
constexpr int kFunctionPosVolControl = 114;

// The PIC card of a card index; null when the index holds none.
CCardDef* PositionCard(uint16_t index) {
    const auto& positions = TheCardTable().PositionsByIndex();
    const auto it = positions.find(index);
    return it != positions.end() ? it->second : nullptr;
}

std::string PositionName(uint16_t index) {
    return TheCardTable().CardNameAt(static_cast<uint16_t>((index >> 4) & 0x0F), index & 0x0F);
}

// A map read whole from the archive; a damaged block raises before the
// caller sees anything of it.
CPosVolStore::Map ReadMap(CArchive& ar) {
    CPosVolStore::Map map;
    LoadOwnedMap(ar, map);
    return map;
}

}  // namespace

CPosVolStore* GetPosVolStore() {
    return ThePositionRuntime().Service<CPosVolStore>().Installed();
}

void InstallPosVolStore(CPosVolStore* store) {
    ThePositionRuntime().Service<CPosVolStore>().Install(store);
}

CPosVolStore::CPosVolStore()
    : m_pDialog(ThePositionRuntime().ServiceOrDefault<CIntercomHost>().Get().CreateIntercomDialog(*this)) {}

CPosVolStore::~CPosVolStore() {
    // Another store may be installed by now, and its registration must stay.
    if (GetPosVolStore() == this) {
        InstallPosVolStore(nullptr);
    }
}

std::filesystem::path CPosVolStore::PosVolPath() {
    return CRootFolder::ProgramPath(kPosVolFile);
}

void CPosVolStore::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kPosVolStoreVersion << static_cast<uint32_t>(m_nAllMuted);
        StoreOwnedMap(ar, m_positions);
        return;
    }
    uint32_t version = 0;
    uint32_t allMuted = 0;
    ar >> version >> allMuted;
    Map positions = ReadMap(ar);
    // Members change only after the whole block has been read, so an exception from the archive
    // leaves the store as it was.
    m_dwVersion = version;
    m_nAllMuted = allMuted != 0 ? 1 : 0;
    m_positions = std::move(positions);
}

void CPosVolStore::Load() {
    LoadArchiveFile(PosVolPath(), [this](CArchive& ar) { Serialize(ar); });
    // Runs whatever the file gave, so that afterwards the map has exactly one entry for each index
    // in the card table.
    SyncWithPositions(m_positions);
    const std::filesystem::path macroPath = CurrentGroupFilePath(kMacroFile);
    if (!macroPath.empty()) {
        LoadArchiveFile(macroPath, [this](CArchive& ar) { m_macro = ReadMap(ar); });
    }
    SyncWithPositions(m_macro);
    m_bUnsaved = false;
}

bool CPosVolStore::SavePosVol() {
    const std::filesystem::path path = PosVolPath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!StoreArchiveFile(path, [this](CArchive& ar) { Serialize(ar); })) {
        // The unsaved mark stays set, so the next mute or unmute tries to write the file again.
        return false;
    }
    m_bUnsaved = false;
    return true;
}

void CPosVolStore::SyncWithPositions(Map& map) {
    const auto& positions = TheCardTable().PositionsByIndex();
    std::erase_if(map, [&positions](const auto& entry) { return !positions.contains(entry.first); });
    for (const auto& [index, card] : positions) {
        if (!map.contains(index)) {
            // A position new to the map starts at level 0 on speaker 0.
            map.emplace(index, std::make_unique<CPosVolData>());
        }
    }
}

// Returns -1 for the own position as well as for an unknown name, which keeps both setters from
// acting on the own card.
int CPosVolStore::OtherPositionIndex(std::string_view name) {
    const int index = TheCardTable().IndexOfName(name);
    if (index < 0 || index == ThePositionState().GetOwnCardIndex()) {
        return -1;
    }
    return index;
}

// The index must hold a card, since pic is used directly; SetPositionVolume checks this before
// calling.
void CPosVolStore::SendLevel(uint16_t index, int level) {
    const CCardDef* pic = PositionCard(index);
    uint8_t* packet = NewPacketTo(ThePositionState().GetOwnAddress(), CardOp::Level, 1, 2);
    packet[CardPacket::kHeaderSize] = pic->GetAudioSlot(1);
    packet[CardPacket::kHeaderSize + 1] = static_cast<uint8_t>(level);
    SendCommands();
}

void CPosVolStore::SendSpeaker(uint16_t index, int speaker) {
    const CCardDef* pic = PositionCard(index);
    uint8_t* packet = NewPacketTo(ThePositionState().GetOwnAddress(), CardOp::Speaker, 1, 2);
    packet[CardPacket::kHeaderSize] = pic->GetAudioSlot(1);
    // The code counts down from 22: speaker 0 is sent as 22 and speaker 10 as 12.
    packet[CardPacket::kHeaderSize + 1] = static_cast<uint8_t>(kSpeakerBase - speaker);
    SendCommands();
}

void CPosVolStore::SetPositionVolume(std::string_view name, int level, int store) {
    const int index = OtherPositionIndex(name);
    if (index < 0 || PositionCard(static_cast<uint16_t>(index)) == nullptr) {
        return;
    }
    const auto key = static_cast<uint16_t>(index);
    // Any other value of store sends the level without recording it, as muting and unmuting need.
    if (store == 1) {
        if (const auto it = m_positions.find(key); it != m_positions.end()) {
            m_bUnsaved = m_bUnsaved || it->second->m_wLevel != static_cast<uint16_t>(level);
            it->second->m_wLevel = static_cast<uint16_t>(level);
        }
    }
    // Sent even when the recorded level is unchanged, because a refresh relies on this to bring
    // the card up to date.
    SendLevel(key, level);
}

void CPosVolStore::SetPositionSpeaker(std::string_view name, int speaker) {
    const int index = OtherPositionIndex(name);
    if (index < 0) {
        return;
    }
    const auto key = static_cast<uint16_t>(index);
    const auto it = m_positions.find(key);
    // The speaker is recorded before the card is looked up, so the setting is kept even when
    // nothing can be sent.
    if (it != m_positions.end()) {
        m_bUnsaved = m_bUnsaved || it->second->m_wSpeaker != static_cast<uint16_t>(speaker);
        it->second->m_wSpeaker = static_cast<uint16_t>(speaker);
    }
    if (PositionCard(key) == nullptr) {
        return;
    }
    SendSpeaker(key, speaker);
    // The level goes out again after the speaker. It is the value already recorded, so this adds
    // no unsaved change.
    SetPositionVolume(name, it != m_positions.end() ? it->second->m_wLevel : 0, 1);
}

int CPosVolStore::GetPositionLevel(std::string_view name) const {
    const int index = TheCardTable().IndexOfName(name);
    if (index < 0) {
        return 0;
    }
    const auto it = m_positions.find(static_cast<uint16_t>(index));
    return it != m_positions.end() ? it->second->m_wLevel : 0;
}

void CPosVolStore::MuteAllPositions() {
    // Compared before the flag is set: a repeated mute sends the levels again but does not by
    // itself cause another write.
    m_bUnsaved = m_bUnsaved || m_nAllMuted != 1;
    m_nAllMuted = 1;
    for (const auto& [index, data] : m_positions) {
        if (PositionCard(index) != nullptr) {
            SetPositionVolume(PositionName(index), 0, 0);
        }
    }
    if (m_bUnsaved) {
        SavePosVol();
    }
}

void CPosVolStore::UnmuteAllPositions() {
    m_bUnsaved = m_bUnsaved || m_nAllMuted != 0;
    m_nAllMuted = 0;
    for (const auto& [index, data] : m_positions) {
        if (PositionCard(index) != nullptr) {
            SetPositionVolume(PositionName(index), data->m_wLevel, 0);
        }
    }
    if (m_bUnsaved) {
        SavePosVol();
    }
}

void CPosVolStore::ApplyMacro() {
    for (const auto& [index, data] : m_macro) {
        if (PositionCard(index) != nullptr) {
            // Only the level is taken from the macro. The refresh below makes the Position Volume
            // keys move their sliders and send their own default speakers.
            SetPositionVolume(PositionName(index), data->m_wLevel, 1);
        }
    }
    NotifyHandlers(kFunctionPosVolControl, 0, 0, nullptr);
    SavePosVol();
}

bool CPosVolStore::StoreMacro() {
    for (const auto& [index, data] : m_positions) {
        // Copies into existing entries only; Load has given both maps the same indexes.
        if (const auto it = m_macro.find(index); it != m_macro.end()) {
            it->second->m_wLevel = data->m_wLevel;
            it->second->m_wSpeaker = data->m_wSpeaker;
        }
    }
    const std::filesystem::path path = CurrentGroupFilePath(kMacroFile);
    if (path.empty()) {
        // The macro in memory is already updated here, so ApplyMacro recalls the new levels even
        // though nothing was written.
        return false;
    }
    return StoreArchiveFile(path, [this](CArchive& ar) { StoreOwnedMap(ar, m_macro); });
}

void CPosVolStore::ShowIntercomDlg(int x, int y) {
    // While the dialog counts as shown, further calls neither move nor reopen it.
    if (!m_pDialog || m_nDialogShown != 0) {
        return;
    }
    m_nDialogShown = 1;
    const int width = m_pDialog->ScreenWidth();
    const int height = m_pDialog->ScreenHeight();
    if (x < 0) {
        x = 0;
    } else if (x > width) {
        // A point beyond the right edge is pulled back inside by the margin; the bottom edge is
        // treated the same way below.
        x = width - kDialogMargin;
    }
    if (y > height) {
        y = height - kDialogMargin;
    }
    m_pDialog->ShowAt(x, y);
}

void CPosVolStore::HideIntercomDlg() {
    if (m_pDialog) {
        m_pDialog->Hide();
    }
    // Without this reset the next ShowIntercomDlg would return at once.
    m_nDialogShown = 0;
}
