#include "runtime/core/app/RuntimeGlobals.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "model/cards/CardServices.h"
#include "runtime/core/app/CPositionState.h"

namespace {

// Answers the card definitions' software revision check (error 401) from
// the program's position state: installed as soon as the position state
// exists, removed before it goes.
class CPositionRevisionCheck : public CCardRevisionCheck {
public:
    explicit CPositionRevisionCheck(const CPositionState& state) : m_state(state) {
        InstallCardRevisionCheck(this);
    }
    ~CPositionRevisionCheck() override {
        if (TheCardRevisionCheck() == this) {
            InstallCardRevisionCheck(nullptr);
        }
    }
    CPositionRevisionCheck(const CPositionRevisionCheck&) = delete;
    CPositionRevisionCheck& operator=(const CPositionRevisionCheck&) = delete;

    bool IsLatestRevision(int cardType, std::string_view revision) const override {
        return m_state.IsLatestRevision(cardType, revision) != 0;
    }

private:
    const CPositionState& m_state;
};

// The runtime globals, built in member order when first used (before any
// worker thread starts) and destroyed in the reverse order at exit.
struct CRuntimeGlobals {
    CPositionState m_positionState;
    CPositionRevisionCheck m_revisionCheck{m_positionState};
    CChannelKeyListMap m_localBusyMap;
    CChannelKeyListMap m_crossBusyMap;
    CCardArray m_selectionList{kHandlerArraySize};
    CCardArray m_timedHandlerArray{kHandlerArraySize};
    std::array<CUObArray, kObjectTableCount> m_objectTables{
        CUObArray(kObjectTableSize, nullptr), CUObArray(kObjectTableSize, nullptr),
        CUObArray(kObjectTableSize, nullptr), CUObArray(kObjectTableSize, nullptr)};
    CVolumeMacroItem m_localVolumeItem{CVolumeMacroItem::kDefaultEntryCount};
    CAssignmentMap m_assignmentMap;
    CReservedAudioSlots m_reservedAudioSlots;
    CChannelKeyListMap m_patchGroupRegistry;
};

std::optional<CRuntimeGlobals>& GlobalsStorage() {
    static std::optional<CRuntimeGlobals> globals{std::in_place};
    return globals;
}

CRuntimeGlobals& Globals() {
    return *GlobalsStorage();
}

}  // namespace

CPositionState& ThePositionState() {
    return Globals().m_positionState;
}

CChannelKeyListMap& TheLocalBusyMap() {
    return Globals().m_localBusyMap;
}

CChannelKeyListMap& TheCrossBusyMap() {
    return Globals().m_crossBusyMap;
}

CCardArray& TheSelectionList() {
    return Globals().m_selectionList;
}

CCardArray& TheTimedHandlerArray() {
    return Globals().m_timedHandlerArray;
}

CUObArray* TheObjectTable(int table) {
    if (table < 0 || table >= kObjectTableCount) {
        return nullptr;
    }
    return &Globals().m_objectTables[static_cast<size_t>(table)];
}

CVolumeMacroItem& TheLocalVolumeItem() {
    return Globals().m_localVolumeItem;
}

CAssignmentMap& TheAssignmentMap() {
    return Globals().m_assignmentMap;
}

CReservedAudioSlots& TheReservedAudioSlots() {
    return Globals().m_reservedAudioSlots;
}

CChannelKeyListMap& ThePatchGroupRegistry() {
    return Globals().m_patchGroupRegistry;
}

void ResetRuntimeGlobals() {
    // Rebuilt in the same storage, so references taken before stay valid.
    GlobalsStorage().emplace();
}
