/*
 * Holds the system map and turns it into a versioned binary block and back. Serialize branches to
 * Store, which writes the current layout, or to LoadFrom, which reads the stored version number
 * and takes, defaults or skips settings by it, handing the part from version 6 on to
 * LoadLaterItems. Both directions must name the same fields in the same order, because the block
 * carries no field tags. Load and CopyFrom fill a separate object and move it in at the end, while
 * the card and key default methods work directly on the two owning maps.
 */
#include "model/sysmap/CQelInfo.h"

#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/FileSystem.h"

IMPLEMENT_SERIAL_CLASS(CQelInfo, CObject, 0)

namespace {

// The map of a large centre (hundreds of cards, thousands of channels and
// lines) takes a few megabytes at most.
constexpr size_t kMaxSystemMapFileSize = size_t{16} << 20;

// A 32-bit flag stored as a BYTE.
void StoreByteFlag(CArchive& ar, int32_t value) {
    // Keeps the low 8 bits: 1 comes back as 1, but 256 would come back as 0.
    ar << static_cast<uint8_t>(value);
}
int32_t LoadByteFlag(CArchive& ar) {
    uint8_t value = 0;
    ar >> value;
    // The byte is returned as read, so a loaded flag can be 0 to 255; test it against 0, not
    // against 1.
    return value;
}

}  // namespace

CQelInfo::CQelInfo() = default;
CQelInfo::~CQelInfo() = default;
CQelInfo::CQelInfo(CQelInfo&&) noexcept = default;
// The map nodes change owner without being copied, so card pointers taken from the source stay
// valid and now belong to this object. The definitions this object held before are destroyed, and
// pointers to them end here.
CQelInfo& CQelInfo::operator=(CQelInfo&&) noexcept = default;

void CQelInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The diagnostics print switch is always stored as 0.
        m_wDiagPrintSwitch = 0;
        // Store is const and writes 0 for the switch by itself; setting the member as well makes
        // the object agree with the file.
        Store(ar);
    } else {
        LoadFrom(ar);
    }
}

void CQelInfo::Store(CArchive& ar) const {
    // The width of an item follows from the operand's type, so changing a member's type changes
    // the layout. A new item needs a higher kVersion and a matching version branch on the load
    // side.
    ar << kVersion << m_wCageCount << m_wCardCount[0] << m_wCardCount[1] << m_wCardCount[2] << m_wCardCount[3]
       << m_wCardCount[kCardTypeAdc];
    // The cast makes this 0 a 16-bit word; a plain int would take four bytes and shift everything
    // after it.
    ar << static_cast<uint16_t>(0) << m_wReservedA << m_strDiagPrintPrimary << m_strDiagPrintSecondary;
    ar << m_wStatsPrintInterval << m_wShiftDuration << m_wShiftStartTime << m_wStatsPrintSwitch
       << m_wReservedB;
    ar << m_strStatsPrintPrimary << m_strStatsPrintSecondary << m_strScpPosition << m_strScpPosition2;
    ar << m_wBusyMuteMethod << m_wTotalAssignments << m_fSideToneLevel;
    StoreOwnedMap(ar, m_aniMdc1200);
    StoreOwnedMap(ar, m_aniGeStar);
    ar << m_strNetclockPosition;
    StoreByteFlag(ar, m_nNetclockEnabled);
    ar << m_wNetclockBaudRate;
    StoreByteFlag(ar, m_nPrintPositionStats);
    StoreByteFlag(ar, m_nPrintAllChannels);
    StoreByteFlag(ar, m_nEfjEnabled);
    StoreByteFlag(ar, m_nCadEnabled);
    ar << m_strCadPosition << m_nCadBaudRate;
    StoreOwnedMap(ar, m_aniTranscrypt);
    ar << m_strServerName << m_dwServerAddress;
    ar << m_nAliRequestMode << m_strAliPrimary << m_strAliSecondary;
    // No count goes before these strings or the settings below, so the sizes kNpdCount (4) and
    // kAliSettingCount (9) are part of the layout.
    for (const std::string& npd : m_strNpd) {
        ar << npd;
    }
    for (int32_t setting : m_nAliSettings) {
        ar << setting;
    }
    ar << m_strPsapAreaCode;
    StoreByteFlag(ar, m_nPrintE911CallInfo);
    ar << m_nE911PrintMode << m_nNetclockFormat;
    // The two maps close the block in every version, so new settings have to go in before them.
    StoreOwnedMap(ar, m_keyDefaults);
    StoreOwnedMap(ar, m_cards);
}

void CQelInfo::LoadFrom(CArchive& ar) {
    // Emptied before the version is known, so a list that an older file lacks ends up empty
    // instead of keeping this object's former entries.
    m_aniMdc1200.clear();
    m_aniGeStar.clear();
    m_aniTranscrypt.clear();
    m_keyDefaults.clear();
    m_cards.clear();

    // The version is compared signed: 0 or a negative number reads none of
    // the settings, a number above 15 reads as 15.
    int32_t version = 0;
    ar >> version;
    if (version >= 1) {
        ar >> m_wCageCount >> m_wCardCount[0] >> m_wCardCount[1] >> m_wCardCount[2] >> m_wCardCount[3];
        if (version >= 2) {
            ar >> m_wCardCount[kCardTypeAdc];
        } else {
            m_wCardCount[kCardTypeAdc] = 0;
        }
        ar >> m_wDiagPrintSwitch >> m_wReservedA >> m_strDiagPrintPrimary >> m_strDiagPrintSecondary;
        ar >> m_wStatsPrintInterval >> m_wShiftDuration >> m_wShiftStartTime >> m_wStatsPrintSwitch >>
            m_wReservedB;
        ar >> m_strStatsPrintPrimary >> m_strStatsPrintSecondary >> m_strScpPosition >> m_strScpPosition2;
        ar >> m_wBusyMuteMethod;
        if (version >= 3) {
            ar >> m_wTotalAssignments;
        } else {
            // Versions 1 and 2 give 1 here, which differs from the 0 of a newly made object.
            m_wTotalAssignments = 1;
        }
        // Versions 1 and 2 take neither branch and keep the level the object had; through Load
        // that is the -20.0 of a new object.
        if (version == 3) {
            m_fSideToneLevel = -20.0F;
        } else if (version >= 4) {
            ar >> m_fSideToneLevel;
        }
        if (version >= 5) {
            LoadOwnedMap(ar, m_aniMdc1200);
            LoadOwnedMap(ar, m_aniGeStar);
        }
        if (version == 5) {
            m_strNetclockPosition.clear();
            m_nNetclockEnabled = 0;
            m_wNetclockBaudRate = 5;
        } else if (version >= 6) {
            LoadLaterItems(ar, version);
        }
    }
    // Read even when the settings were skipped: with version 0, the bytes right after the version
    // number are taken as the key defaults.
    LoadOwnedMap(ar, m_keyDefaults);
    LoadOwnedMap(ar, m_cards);
}

// Expects version 6 or higher. A version 10 file, for example, is read up to the Transcrypt list;
// the server, ALI, area code, E911 and netclock format fields then get their defaults without
// touching the archive.
void CQelInfo::LoadLaterItems(CArchive& ar, int32_t version) {
    ar >> m_strNetclockPosition;
    m_nNetclockEnabled = LoadByteFlag(ar);
    ar >> m_wNetclockBaudRate;
    // A version 6 file has no more settings, and reading on would eat into the key defaults. The
    // fields from the EFJ flag onwards keep the values the object had.
    if (version == 6) {
        m_nPrintPositionStats = 1;
        m_nPrintAllChannels = 1;
        return;
    }
    m_nPrintPositionStats = LoadByteFlag(ar);
    m_nPrintAllChannels = LoadByteFlag(ar);
    m_nEfjEnabled = version >= 8 ? LoadByteFlag(ar) : 0;
    if (version >= 9) {
        m_nCadEnabled = LoadByteFlag(ar);
        ar >> m_strCadPosition >> m_nCadBaudRate;
    } else {
        m_nCadEnabled = 0;
        m_strCadPosition.clear();
        m_nCadBaudRate = 5;
    }
    // No else branch is needed, as LoadFrom has already emptied this list.
    if (version >= 10) {
        LoadOwnedMap(ar, m_aniTranscrypt);
    }
    if (version >= 11) {
        ar >> m_strServerName >> m_dwServerAddress;
    } else {
        m_strServerName.clear();
        m_dwServerAddress = 0;
    }
    if (version >= 12) {
        ar >> m_nAliRequestMode >> m_strAliPrimary >> m_strAliSecondary;
        for (std::string& npd : m_strNpd) {
            ar >> npd;
        }
        // The values are taken in the order of EAliSetting, so reordering that enum would give
        // stored numbers to other settings.
        for (int32_t& setting : m_nAliSettings) {
            ar >> setting;
        }
    } else {
        m_nAliRequestMode = 2;
        m_strAliPrimary.clear();
        m_strAliSecondary.clear();
        for (std::string& npd : m_strNpd) {
            npd.clear();
        }
        m_nAliSettings = kAliSettingDefaults;
    }
    if (version >= 13) {
        ar >> m_strPsapAreaCode;
    } else {
        m_strPsapAreaCode.clear();
    }
    if (version >= 14) {
        m_nPrintE911CallInfo = LoadByteFlag(ar);
        ar >> m_nE911PrintMode;
    } else {
        m_nPrintE911CallInfo = 0;
        m_nE911PrintMode = 0;
    }
    if (version >= 15) {
        ar >> m_nNetclockFormat;
    } else {
        m_nNetclockFormat = 1;
    }
}

bool CQelInfo::Load(const std::filesystem::path& path) {
    // Starting from a new object means that fields an old version leaves alone get their initial
    // values, not those of the map being replaced.
    CQelInfo loaded;
    if (!LoadArchiveFile(
            path, [&loaded](CArchive& ar) { loaded.Serialize(ar); }, kMaxSystemMapFileSize)) {
        *this = CQelInfo();
        return false;
    }
    *this = std::move(loaded);
    return true;
}

CQelInfo& CQelInfo::CopyFrom(const CQelInfo& other) {
    if (&other == this) {
        return *this;
    }
    // The archive form holds every object of the map, so a store and a load
    // give copies of all of them; the values the form leaves out or narrows
    // are copied as they are.
    CArchive store;
    // Store is called directly because Serialize is not const and would clear the other map's
    // diagnostics switch.
    other.Store(store);
    CQelInfo copy;
    CArchive load(store.Buffer());
    copy.LoadFrom(load);
    // The archive carries five of the ten counts; the other five are still 0 in the copy until
    // this assignment.
    copy.m_wCardCount = other.m_wCardCount;
    copy.m_wDiagPrintSwitch = other.m_wDiagPrintSwitch;
    // The flags passed through a single byte, so a value such as 256 arrived as 0 and is restored
    // here.
    copy.m_nEfjEnabled = other.m_nEfjEnabled;
    copy.m_nNetclockEnabled = other.m_nNetclockEnabled;
    copy.m_nPrintPositionStats = other.m_nPrintPositionStats;
    copy.m_nPrintAllChannels = other.m_nPrintAllChannels;
    copy.m_nCadEnabled = other.m_nCadEnabled;
    copy.m_nPrintE911CallInfo = other.m_nPrintE911CallInfo;
    *this = std::move(copy);
    return *this;
}

// The fields are listed by hand, so a new system setting has to be added here too, besides Store
// and the load methods.
CQelInfo& CQelInfo::CopySystemSettings(const CQelInfo& other) {
    if (&other == this) {
        return *this;
    }
    m_wDiagPrintSwitch = other.m_wDiagPrintSwitch;
    m_wReservedA = other.m_wReservedA;
    m_strDiagPrintPrimary = other.m_strDiagPrintPrimary;
    m_strDiagPrintSecondary = other.m_strDiagPrintSecondary;
    m_wStatsPrintInterval = other.m_wStatsPrintInterval;
    m_wShiftDuration = other.m_wShiftDuration;
    m_wShiftStartTime = other.m_wShiftStartTime;
    m_wStatsPrintSwitch = other.m_wStatsPrintSwitch;
    m_wReservedB = other.m_wReservedB;
    m_strStatsPrintPrimary = other.m_strStatsPrintPrimary;
    m_strStatsPrintSecondary = other.m_strStatsPrintSecondary;
    m_strScpPosition = other.m_strScpPosition;
    m_strScpPosition2 = other.m_strScpPosition2;
    m_wBusyMuteMethod = other.m_wBusyMuteMethod;
    m_wTotalAssignments = other.m_wTotalAssignments;
    m_fSideToneLevel = other.m_fSideToneLevel;
    m_strNetclockPosition = other.m_strNetclockPosition;
    m_nNetclockEnabled = other.m_nNetclockEnabled;
    m_wNetclockBaudRate = other.m_wNetclockBaudRate;
    m_nPrintPositionStats = other.m_nPrintPositionStats;
    m_nPrintAllChannels = other.m_nPrintAllChannels;
    m_nCadEnabled = other.m_nCadEnabled;
    m_strCadPosition = other.m_strCadPosition;
    m_nCadBaudRate = other.m_nCadBaudRate;
    m_strServerName = other.m_strServerName;
    m_dwServerAddress = other.m_dwServerAddress;
    m_nAliRequestMode = other.m_nAliRequestMode;
    m_strAliPrimary = other.m_strAliPrimary;
    m_strAliSecondary = other.m_strAliSecondary;
    m_strNpd = other.m_strNpd;
    m_nAliSettings = other.m_nAliSettings;
    m_strPsapAreaCode = other.m_strPsapAreaCode;
    m_nPrintE911CallInfo = other.m_nPrintE911CallInfo;
    m_nE911PrintMode = other.m_nE911PrintMode;
    m_nNetclockFormat = other.m_nNetclockFormat;
    return *this;
}

bool CQelInfo::Save(const std::filesystem::path& path) {
    // Serialize clears the diagnostics switch in this object, so it reads 0 after a save and Save
    // cannot be const.
    return StoreArchiveFile(path, [this](CArchive& ar) { Serialize(ar); });
}

CCardDef* CQelInfo::LookupCard(std::string_view name) const {
    // The map's std::less<> comparison accepts a string_view, so no temporary string is built for
    // the search.
    const auto it = m_cards.find(name);
    return it != m_cards.end() ? it->second.get() : nullptr;
}

std::unique_ptr<CCardDef> CQelInfo::SetCard(std::string_view name, std::unique_ptr<CCardDef> card) {
    if (card == nullptr) {
        return RemoveCard(name);
    }
    // The entry is made (which may throw) before anything changes hands, so
    // a failure leaves the old definition stored.
    std::unique_ptr<CCardDef>& slot = m_cards[std::string(name)];
    // Afterwards `card` holds the former definition, or null when the entry was only just created,
    // and the caller receives that.
    std::swap(slot, card);
    return card;
}

std::unique_ptr<CCardDef> CQelInfo::RemoveCard(std::string_view name) {
    const auto it = m_cards.find(name);
    if (it == m_cards.end()) {
        return nullptr;
    }
    // Ownership is taken out before the erase, which would otherwise destroy the definition along
    // with its entry.
    std::unique_ptr<CCardDef> card = std::move(it->second);
    m_cards.erase(it);
    return card;
}

bool CQelInfo::RenameCard(std::string_view oldName, std::string_view newName) {
    // Tested before the names are compared, so renaming a missing card to its own name still
    // returns false.
    if (m_cards.find(oldName) == m_cards.end()) {
        return false;
    }
    if (oldName == newName) {
        return true;
    }
    // The key is made before anything moves; the node then changes its key
    // in place, so no step after that can fail.
    std::string key(newName);
    auto node = m_cards.extract(m_cards.find(oldName));
    node.key() = std::move(key);
    // An entry under the new name has to go first, because std::map::insert does not replace: it
    // would refuse the node, and the renamed card would be lost with it. Renaming "A" to "B" when
    // both exist leaves one entry, "B", holding the card of "A".
    if (const auto it = m_cards.find(node.key()); it != m_cards.end()) {
        m_cards.erase(it);
    }
    m_cards.insert(std::move(node));
    return true;
}

CKeyDefault* CQelInfo::LookupKeyDefault(uint16_t functionTypeId) const {
    const auto it = m_keyDefaults.find(functionTypeId);
    return it != m_keyDefaults.end() ? it->second.get() : nullptr;
}

// The map takes ownership and destroys the key default it held for the type, so a pointer from
// LookupKeyDefault for that type is no longer valid afterwards.
void CQelInfo::SetKeyDefault(uint16_t functionTypeId, std::unique_ptr<CKeyDefault> keyDefault) {
    if (keyDefault == nullptr) {
        m_keyDefaults.erase(functionTypeId);
    } else {
        m_keyDefaults[functionTypeId] = std::move(keyDefault);
    }
}
