/*
 * Holds the position's speaker values, transmit count and version data, and moves the local
 * volumes and line assignments between their files and memory. The one shared volume item belongs
 * to the position runtime: loading replaces it, and saving has the key handler host capture into
 * it before it is written. Unforced saves that come too soon leave a pending capture under m_lock,
 * which the next save let through or RefreshChannelStatus then makes. The lock is released before
 * the host is called or the file is written.
 */
#include "runtime/core/app/CPositionState.h"

#include <utility>

#include "model/macros/CVolumeMacroItem.h"
#include "platform/CArchive.h"
#include "platform/CFileStatus.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/PositionCards.h"

namespace {

// The modification time of a file under the root folder, or 0.
CTime RootFileTime(std::string_view windowsPath) {
    const auto mapped = CRootFolder::Map(windowsPath);
    return mapped ? GetFileTimeOrZero(*mapped) : CTime();
}

}  // namespace

CPositionState::CPositionState() {
    // GetSpeakerLevel also answers 0xFF for a number outside 0 to 14, so a caller can't tell a bad
    // number from a level not yet set.
    m_speakerLevels.fill(0xFF);
    ReadVersionInformation();
}

void CPositionState::ReadVersionInformation() {
    m_strProgramVersion = std::string(VEXL_VERSION_STRING).substr(0, kProgramVersionMax);
    m_programTime = RootFileTime("c:\\vexl\\program\\kelvont");
    m_driverTime = RootFileTime("c:\\vexl\\program\\ovandra");
    m_editorTime = RootFileTime("c:\\vexl\\program\\kelvowin");
}

uint8_t CPositionState::GetSpeakerLevel(int speaker) const {
    std::lock_guard guard(m_lock);
    return (speaker >= 0 && speaker < kSpeakers) ? m_speakerLevels[static_cast<size_t>(speaker)] : 0xFF;
}

void CPositionState::SetSpeakerLevel(int speaker, uint8_t level) {
    std::lock_guard guard(m_lock);
    if (speaker >= 0 && speaker < kSpeakers) {
        m_speakerLevels[static_cast<size_t>(speaker)] = level;
    }
}

void CPositionState::SetSpeakerVolume(int speaker, uint8_t percent) {
    std::lock_guard guard(m_lock);
    if (speaker >= 0 && speaker < kSpeakers) {
        m_speakerVolumes[static_cast<size_t>(speaker)] = percent;
    }
}

std::array<uint8_t, CPositionState::kSpeakers> CPositionState::GetSpeakerVolumes() const {
    std::lock_guard guard(m_lock);
    return m_speakerVolumes;
}

int CPositionState::IsDamPresent(int dam) const {
    // Asked of the local CIC definition before the store's lock is taken.
    const bool localCam = ThePositionRuntime().LocalCicInfo().IsCam() != 0;
    return DamPresent(dam, localCam);
}

CPodInfo* CPositionState::GetOwnPicInfo() const {
    return PositionPicInfo(GetOwnAddress());
}

std::string CPositionState::GetPositionName() const {
    const uint16_t address = GetOwnAddress();
    // Address 0x25, for example, asks for cage 2, slot 5.
    return TheCardTable().CardNameAt(static_cast<uint16_t>(address >> 4),
                                     static_cast<uint16_t>(address & 0x0F));
}

int CPositionState::LoadLocalVolumes(const std::filesystem::path& path) {
    CVolumeMacroItem& item = ThePositionRuntime().LocalVolumeItem();
    // Read into a fresh item so that a damaged file leaves nothing half-read.
    CVolumeMacroItem loaded;
    if (LoadArchiveFile(path, [&loaded](CArchive& ar) { loaded.Serialize(ar); })) {
        item = std::move(loaded);
        return 1;
    }
    // The file could not be read, so the host supplies the defaults, or an empty item does when no
    // host is installed. The result is 1 either way and doesn't tell the cases apart.
    if (CKeyHandlerHost* services = ThePositionRuntime().Service<CKeyHandlerHost>().Installed()) {
        services->SetVolumeDefaults(item);
    } else {
        item = CVolumeMacroItem();
    }
    return 1;
}

int CPositionState::SaveLocalVolumes(const std::filesystem::path& path, int force, int argument) {
    if (m_nVolumeSavingEnabled.load() == 0) {
        return 0;
    }
    {
        std::lock_guard guard(m_lock);
        const uint32_t now = GetTickCount32();
        // The first comparison covers the tick count wrapping to 0: with a last save at 0xFFFFFFF0
        // and a tick of 0x10 now, the save goes through at once. A held-back call adds its
        // argument bits to those already waiting.
        if (force == 0 && m_bVolumesSaved && now >= m_dwLastVolumeSave &&
            now - m_dwLastVolumeSave < kVolumeSaveIntervalMs) {
            m_bVolumeCapturePending = true;
            m_nPendingCaptureArgument |= argument;
            return 0;
        }
        // Stamped under the lock before the capture and the write, so a second unforced caller
        // arriving meanwhile is held back instead of writing the same file.
        m_bVolumesSaved = true;
        m_dwLastVolumeSave = now;
        // A capture held back since the last write is made with this one, so
        // what it asked for (the channel selections) is not lost.
        if (std::exchange(m_bVolumeCapturePending, false)) {
            argument |= std::exchange(m_nPendingCaptureArgument, 0);
        }
    }
    CVolumeMacroItem& item = ThePositionRuntime().LocalVolumeItem();
    if (CKeyHandlerHost* services = ThePositionRuntime().Service<CKeyHandlerHost>().Installed()) {
        services->CaptureCurrentVolumes(item, argument);
    }
    return StoreArchiveFile(path, [&item](CArchive& ar) { item.Serialize(ar); }) ? 1 : 0;
}

int CPositionState::LoadLineAssignments(const std::filesystem::path& path) {
    return LoadPicLineAssignments(path, GetOwnAddress());
}

int CPositionState::SaveLineAssignments(const std::filesystem::path& path) {
    if (GetState() == PS_DEMO_MODE) {
        return 0;
    }
    return SavePicLineAssignments(path, GetOwnAddress());
}

int CPositionState::LoadLineAssignmentsIfControlling(const std::filesystem::path& path) {
    return IsControlling() ? LoadLineAssignments(path) : 0;
}

int CPositionState::AddTransmitCount(int n) {
    std::lock_guard guard(m_lock);
    m_nTransmitCount += n;
    // 9998 plus 5 gives 10003, which is stored as 4. One subtraction brings the count back into
    // range as long as n is at most 9999.
    if (m_nTransmitCount > 9999) {
        m_nTransmitCount -= 9999;
    }
    return m_nTransmitCount;
}

void CPositionState::ResetTransmitCount() {
    std::lock_guard guard(m_lock);
    m_nTransmitCount = 0;
}

int CPositionState::GetTransmitCount() const {
    std::lock_guard guard(m_lock);
    return m_nTransmitCount;
}
