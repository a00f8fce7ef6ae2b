#include "runtime/core/app/CPositionState.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

#include "model/cards/CPicInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CArchive.h"
#include "platform/CFileStatus.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"

namespace {

constexpr uint32_t kAliRequestHoldMs = 15000;
// The revision list is eight short lines.
constexpr size_t kMaxRevisionFileBytes = 64 * 1024;

// qelsoft.rev keys in entry order.
constexpr std::array<const char*, CPositionState::kRevisionEntries> kRevisionKeys = {
    "TRC", "TRI", "PIC", "CIC", "TEL", "QPL", "QTI", "CAM"};

int RevisionEntryOf(int cardType) {
    switch (cardType) {
        case 1:
            return 0;
        case 2:
        case 5:
            return 2;
        case 3:
            return 1;
        case 4:
            return 3;
        case 8:
            return 4;
        case 9:
            return 5;
        case 10:
            return 6;
        default:
            return -1;
    }
}

std::string MapOrEmpty(std::string_view windowsPath) {
    auto mapped = CRootFolder::Map(windowsPath);
    return mapped ? mapped->string() : std::string();
}

// The modification time of a file under the root folder, or 0.
CTime RootFileTime(std::string_view windowsPath) {
    const auto mapped = CRootFolder::Map(windowsPath);
    return mapped ? GetFileTimeOrZero(*mapped) : CTime();
}

// The newest modification time of the "*.scn" files in the folders of a
// folder (time 0 when there is none).
CTime NewestScreenTime(const std::filesystem::path& groups) {
    namespace fs = std::filesystem;
    CTime newest;
    std::error_code ec;
    for (fs::directory_iterator group(groups, ec), end; !ec && group != end; group.increment(ec)) {
        if (!group->is_directory(ec)) {
            continue;
        }
        std::error_code inner;
        for (fs::directory_iterator file(group->path(), inner); !inner && file != end;
             file.increment(inner)) {
            if (EqualNoCaseCp1252(file->path().extension().string(), ".scn")) {
                if (const auto status = GetFileStatus(file->path()); status && status->m_mtime > newest) {
                    newest = status->m_mtime;
                }
            }
        }
    }
    return newest;
}

// The card of a position address in the card table's position map; null
// when none.
CCardDef* PositionCard(uint16_t address) {
    const auto& positions = TheCardTable().PositionsByIndex();
    const auto found = positions.find(address);
    return found == positions.end() ? nullptr : found->second;
}

constexpr size_t kLineAssignmentFileSize =
    static_cast<size_t>(CPositionState::kAssignmentRecords) * CPositionState::kAssignmentRecordSize;

}  // namespace

bool IsControllingPosition() {
    return ThePositionState().IsControlling();
}

bool CPositionState::IsScpOrTemporaryScp() const {
    return IsScp() != 0 || IsTemporaryScp() != 0;
}

bool CPositionState::IsControlling() const {
    return (IsScp() != 0 && m_nScpActive.load() != 0) || IsTemporaryScp() != 0;
}

CPositionState::CPositionState() {
    m_speakerLevels.fill(0xFF);
    m_diagSettings[4 * 4] = 1;  // the alarm tone is on by default
    ReadVersionInformation();
}

void CPositionState::ReadVersionInformation() {
    m_strProgramVersion = std::string(VEXL_VERSION_STRING).substr(0, kProgramVersionMax);
    m_programTime = RootFileTime("c:\\vexl\\program\\kelvont");
    m_driverTime = RootFileTime("c:\\vexl\\program\\ovandra");
    m_editorTime = RootFileTime("c:\\vexl\\program\\kelvowin");
}

int CPositionState::GetState() const {
    std::lock_guard guard(m_lock);
    return m_nState;
}

void CPositionState::SetState(int state) {
    int previous = 0;
    std::shared_ptr<const StateObserver> observer;
    {
        std::lock_guard guard(m_lock);
        previous = std::exchange(m_nState, state);
        observer = m_stateObserver;
    }
    if (observer != nullptr && previous != state) {
        (*observer)(previous, state);
    }
}

void CPositionState::SetStateObserver(StateObserver observer) {
    auto shared = observer ? std::make_shared<const StateObserver>(std::move(observer)) : nullptr;
    std::lock_guard guard(m_lock);
    m_stateObserver = std::move(shared);
}

int CPositionState::GetInitMode() const {
    std::lock_guard guard(m_lock);
    return m_nInitMode;
}

void CPositionState::SetInitMode(int mode) {
    std::lock_guard guard(m_lock);
    m_nInitMode = mode;
}

int CPositionState::IsScp() const {
    std::lock_guard guard(m_lock);
    return m_nScp;
}

int CPositionState::IsTemporaryScp() const {
    std::lock_guard guard(m_lock);
    return m_nTemporaryScp;
}

void CPositionState::SetScp() {
    std::lock_guard guard(m_lock);
    m_nScp = 1;
    m_nTemporaryScp = 0;
}

void CPositionState::SetTemporaryScp() {
    std::lock_guard guard(m_lock);
    m_nScp = 0;
    m_nTemporaryScp = 1;
}

void CPositionState::ClearTemporaryScp() {
    std::lock_guard guard(m_lock);
    m_nTemporaryScp = 0;
}

void CPositionState::ClearScp() {
    std::lock_guard guard(m_lock);
    m_nScp = 0;
    m_nTemporaryScp = 0;
}

void CPositionState::SetScpResigned(int flag) {
    std::lock_guard guard(m_lock);
    m_nScpResigned = flag;
}

int CPositionState::IsScpResigned() const {
    std::lock_guard guard(m_lock);
    return m_nScpResigned;
}

void CPositionState::SetAdcCard(CCardDef* card) {
    std::lock_guard guard(m_lock);
    m_pAdcCard = card;
}

CCardDef* CPositionState::GetAdcCard() const {
    std::lock_guard guard(m_lock);
    return m_pAdcCard;
}

void CPositionState::SetPriorityTransmit(int flag) {
    std::lock_guard guard(m_lock);
    m_nPriorityTransmit = flag;
}

int CPositionState::IsPriorityTransmit() const {
    std::lock_guard guard(m_lock);
    return m_nPriorityTransmit;
}

void CPositionState::SetPicDownloadActive(int flag) {
    std::lock_guard guard(m_lock);
    m_nPicDownloadActive = flag;
}

int CPositionState::IsPicDownloadActive() const {
    std::lock_guard guard(m_lock);
    return m_nPicDownloadActive;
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

std::array<uint8_t, CPositionState::kDiagSettingsSize> CPositionState::GetDiagSettings() const {
    std::lock_guard guard(m_lock);
    return m_diagSettings;
}

void CPositionState::SetDiagSettings(std::span<const uint8_t, kDiagSettingsSize> source) {
    std::lock_guard guard(m_lock);
    std::copy(source.begin(), source.end(), m_diagSettings.begin());
}

std::array<uint8_t, CPositionState::kDiagPasswordSize> CPositionState::GetDiagPassword() const {
    std::lock_guard guard(m_lock);
    return m_diagPassword;
}

void CPositionState::SetDiagPassword(std::span<const uint8_t, kDiagPasswordSize> source) {
    std::lock_guard guard(m_lock);
    std::copy(source.begin(), source.end(), m_diagPassword.begin());
}

int CPositionState::DiagSetting(int index) const {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= kDiagSettingsSize / 4) {
        return 0;
    }
    int32_t value = 0;
    std::memcpy(&value, m_diagSettings.data() + index * 4, 4);  // stored as the machine's ints
    return value;
}

std::string CPositionState::DefaultDiagSettingsPath() {
    return MapOrEmpty("c:\\vexl\\groups\\diagset.set");
}

int CPositionState::LoadDiagSettings(const std::string& path) {
    // The file is read before the lock is taken and copied in under it: no
    // accessor waits for a disk.
    std::vector<uint8_t> bytes;
    if (!ReadFileToLoad(path, bytes, kDiagPasswordSize + kDiagSettingsSize)) {
        return 0;
    }
    std::lock_guard guard(m_lock);
    std::copy_n(bytes.begin(), kDiagPasswordSize, m_diagPassword.begin());
    std::copy_n(bytes.begin() + kDiagPasswordSize, kDiagSettingsSize, m_diagSettings.begin());
    return 1;
}

int CPositionState::SaveDiagSettings(const std::string& path) {
    // Saves follow one another, so the file holds the settings of the last
    // one; the state is copied under its lock and written outside it.
    std::lock_guard saving(m_diagFileLock);
    std::vector<uint8_t> bytes;
    {
        std::lock_guard guard(m_lock);
        bytes.insert(bytes.end(), m_diagPassword.begin(), m_diagPassword.end());
        bytes.insert(bytes.end(), m_diagSettings.begin(), m_diagSettings.end());
    }
    return SaveFileAtomically(path, bytes, true) ? 1 : 0;
}

void CPositionState::SetDamPresent(int dam, int flag) {
    std::lock_guard guard(m_lock);
    if (dam >= 0 && dam < 3) {
        m_damPresent[static_cast<size_t>(dam)] = flag;
    }
}

int CPositionState::IsDamPresent(int dam) const {
    // Asked of the local CIC definition before this lock is taken.
    const bool localCam = ThePositionRuntime().LocalCicInfo().IsCam() != 0;
    std::lock_guard guard(m_lock);
    if (m_bLocalIsCam || localCam) {
        return 1;
    }
    return (dam >= 0 && dam < 3) ? m_damPresent[static_cast<size_t>(dam)] : 0;
}

void CPositionState::SetDamNotResponding(int dam, int flag) {
    std::lock_guard guard(m_lock);
    if (dam >= 0 && dam < 3) {
        m_damNotResponding[static_cast<size_t>(dam)] = flag;
    }
}

int CPositionState::IsDamNotResponding(int dam) const {
    std::lock_guard guard(m_lock);
    return (dam >= 0 && dam < 3) ? m_damNotResponding[static_cast<size_t>(dam)] : 0;
}

void CPositionState::SetLocalInterfaceIsCam(bool cam) {
    std::lock_guard guard(m_lock);
    m_bLocalIsCam = cam;
}

std::string CPositionState::DefaultRevisionsPath() {
    return MapOrEmpty("c:\\vexl\\program\\qelsoft.rev");
}

void CPositionState::LoadSoftwareRevisions(const std::string& path) {
    // Read whole first, bounded and only from a regular file: a FIFO in its
    // place must not hold the start-up. A refused file is logged and reads
    // as a missing one.
    std::vector<uint8_t> bytes;
    const bool read = ReadFileToLoad(path, bytes, 0, kMaxRevisionFileBytes);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    int lines = 0;
    std::array<std::array<char, 4>, kRevisionEntries> revisions{};
    std::string line;
    while (lines < kRevisionEntries && std::getline(in, line)) {
        ++lines;
        line = line.substr(0, 79);
        std::istringstream words(line);
        std::string key;
        std::string version;
        words >> key >> version;
        for (size_t i = 0; i < kRevisionKeys.size(); ++i) {
            if (key.compare(0, 3, kRevisionKeys[i]) == 0 && key.size() >= 3) {
                std::array<char, 4> entry{};
                std::copy_n(version.begin(), std::min<size_t>(3, version.size()), entry.begin());
                revisions[i] = entry;
            }
        }
    }
    const bool allRead = lines == kRevisionEntries;
    if (read && !allRead) {
        LogRefusedFile(path, "it holds " + std::to_string(lines) + " of its " +
                                 std::to_string(kRevisionEntries) +
                                 " lines; no card software revision is checked");
    }

    std::optional<CFileStatus> qelmap;
    if (const auto path = CQelMap::SystemMapPath(); !path.empty()) {
        qelmap = GetFileStatus(path);
    }
    const auto groups = CRootFolder::Map("C:\\VEXL\\GROUPS");
    const CTime newestScreen = groups ? NewestScreenTime(*groups) : CTime();

    std::lock_guard guard(m_lock);
    m_revisions = revisions;
    m_bRevisionsRead = allRead;
    if (qelmap) {
        m_qelmapTime = qelmap->m_mtime;
        m_nQelmapSize = qelmap->m_size;
    }
    m_newestScreenTime = newestScreen;
}

CTime CPositionState::GetQelmapTime() const {
    std::lock_guard guard(m_lock);
    return m_qelmapTime;
}

int64_t CPositionState::GetQelmapSize() const {
    std::lock_guard guard(m_lock);
    return m_nQelmapSize;
}

CTime CPositionState::GetNewestScreenTime() const {
    std::lock_guard guard(m_lock);
    return m_newestScreenTime;
}

CPodInfo* CPositionState::GetOwnPicInfo() const {
    CPicInfo* pic = DynamicDowncast<CPicInfo>(PositionCard(GetOwnAddress()));
    return pic == nullptr ? nullptr : &pic->m_podInfo;
}

std::string CPositionState::GetPositionName() const {
    const uint16_t address = GetOwnAddress();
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
        if (force == 0 && m_bVolumesSaved && now >= m_dwLastVolumeSave &&
            now - m_dwLastVolumeSave < kVolumeSaveIntervalMs) {
            m_bVolumeCapturePending = true;
            m_nPendingCaptureArgument |= argument;
            return 0;
        }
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
    CRtPicInfo* pic = dynamic_cast<CRtPicInfo*>(PositionCard(GetOwnAddress()));
    if (pic == nullptr) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileToLoad(path, bytes, kLineAssignmentFileSize)) {
        return 0;
    }
    for (size_t at = 0; at < kLineAssignmentFileSize; at += kAssignmentRecordSize) {
        pic->PutAssignmentRecord(CRtPicInfo::ConstAssignmentRecord(bytes.data() + at, kAssignmentRecordSize));
    }
    return 1;
}

int CPositionState::SaveLineAssignments(const std::filesystem::path& path) {
    if (GetState() == PS_DEMO_MODE) {
        return 0;
    }
    const CRtPicInfo* pic = dynamic_cast<CRtPicInfo*>(PositionCard(GetOwnAddress()));
    if (pic == nullptr) {
        return 0;
    }
    std::vector<uint8_t> bytes(kLineAssignmentFileSize);
    for (int n = 0; n < kAssignmentRecords; ++n) {
        pic->GetAssignmentRecord(
            n, CRtPicInfo::AssignmentRecord(bytes.data() + static_cast<size_t>(n) * kAssignmentRecordSize,
                                            kAssignmentRecordSize));
    }
    return SaveFileAtomically(path, bytes) ? 1 : 0;
}

int CPositionState::LoadLineAssignmentsIfControlling(const std::filesystem::path& path) {
    return IsControlling() ? LoadLineAssignments(path) : 0;
}

int CPositionState::AddTransmitCount(int n) {
    std::lock_guard guard(m_lock);
    m_nTransmitCount += n;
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

bool CPositionState::AreRevisionsRead() const {
    std::lock_guard guard(m_lock);
    return m_bRevisionsRead;
}

int CPositionState::IsLatestRevision(int cardType, std::string_view revision) const {
    std::lock_guard guard(m_lock);
    if (!m_bRevisionsRead) {
        return 1;
    }
    const int entry = RevisionEntryOf(cardType);
    if (entry < 0) {
        return 0;
    }
    const auto& stored = m_revisions[static_cast<size_t>(entry)];
    std::array<char, 3> given{};
    std::copy_n(revision.begin(), std::min<size_t>(3, revision.size()), given.begin());
    return std::equal(given.begin(), given.end(), stored.begin()) ? 1 : 0;
}

std::array<char, 4> CPositionState::GetLatestRevision(int cardType) const {
    std::lock_guard guard(m_lock);
    const int entry = RevisionEntryOf(cardType);
    if (!m_bRevisionsRead) {
        return {' ', ' ', ' ', '\0'};
    }
    if (entry < 0) {
        return {'?', '?', '?', '\0'};
    }
    const auto& stored = m_revisions[static_cast<size_t>(entry)];
    return {stored[0], stored[1], stored[2], '\0'};
}

std::string CPositionState::GetLatestCamRevision() const {
    std::lock_guard guard(m_lock);
    return std::string(m_revisions[7].data());
}

int CPositionState::StartAliRequest(int trunk, std::string_view number) {
    std::lock_guard guard(m_lock);
    const uint32_t now = GetTickCount32();
    if (m_nAliPending != 0 && TickDiff(m_dwAliRequestTick, now) < kAliRequestHoldMs) {
        return 0;
    }
    m_nAliPending = 1;
    m_nAliTrunk = trunk;
    m_dwAliRequestTick = now;
    // A number too long to keep is not kept at all: the ALI that comes
    // back must not be shown beside the previous request's number.
    m_aliNumber.fill('\0');
    if (number.size() < kAliNumberSize) {
        std::copy(number.begin(), number.end(), m_aliNumber.begin());
    }
    return 1;
}

void CPositionState::CancelAliRequest() {
    std::lock_guard guard(m_lock);
    m_nAliPending = 0;
}

void CPositionState::ClearAliText() {
    std::lock_guard guard(m_lock);
    m_aliText.fill('\0');
}

void CPositionState::AppendAliText(std::string_view text, size_t count) {
    std::lock_guard guard(m_lock);
    const size_t used = std::strlen(m_aliText.data());
    const size_t room = kAliTextSize - 1 - used;
    const size_t n = std::min({count, text.size(), room});
    std::copy_n(text.begin(), n, m_aliText.begin() + static_cast<std::ptrdiff_t>(used));
    m_aliText[used + n] = '\0';
}

int CPositionState::IsAliPending() const {
    std::lock_guard guard(m_lock);
    return m_nAliPending;
}

int CPositionState::GetAliRequestGroup() const {
    std::lock_guard guard(m_lock);
    return m_nAliTrunk;
}

int CPositionState::TakeAliData(char* text, size_t textSize, char* number, size_t numberSize) {
    std::lock_guard guard(m_lock);
    if (m_nAliPending == 0 || m_aliText[0] == '\0' || textSize == 0 || numberSize == 0) {
        return 0;
    }
    m_nAliPending = 0;
    std::memset(text, 0, textSize);
    std::strncpy(text, m_aliText.data(), textSize - 1);
    std::memset(number, 0, numberSize);
    std::strncpy(number, m_aliNumber.data(), numberSize - 1);
    return 1;
}
