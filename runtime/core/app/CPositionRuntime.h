#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "model/CCardArray.h"
#include "model/CUObArray.h"
#include "model/macros/CVolumeMacroItem.h"
#include "platform/CClockSetter.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/threads/CRuntimePart.h"
#include "runtime/core/threads/CTimedObjList.h"

// The running position: everything the program keeps while it runs, in one
// object. The core part is held here by name (card table, position state,
// busy maps, handler tables, volumes, assignments, patch groups, timed
// objects, the local interface card); the layers above keep their pieces in
// it as parts (Part<T>), so no layer keeps position state in a file-level
// variable.
//
// Threading: the core members follow their own rules (card and line objects
// have locked operations; the maps and lists are main thread only). Part<T>
// may be called from any thread. A part that holds an installed service (a
// host, a sink) is changed only while no worker thread runs: the workers
// read the installed pointer without waiting, and a service removed while
// one of them holds it would be used after it went.
class CPositionRuntime {
public:
    CPositionRuntime();
    ~CPositionRuntime();
    CPositionRuntime(const CPositionRuntime&) = delete;
    CPositionRuntime& operator=(const CPositionRuntime&) = delete;

    CCardTable& CardTable() { return m_cardTable; }
    CPositionState& PositionState() { return m_core->m_positionState; }
    // Channel key (TRC frequency) -> the channel keys it busies locally, and
    // those it cross-busies; filled by CPositionState::BuildBusyLists.
    // Threading: main thread only. The main frame's start-up fills them and
    // the key handlers read them; they have no lock, so a worker thread that
    // needs a busy answer hands its question to the main thread (a
    // notification).
    CChannelKeyListMap& LocalBusyMap() { return m_core->m_localBusyMap; }
    CChannelKeyListMap& CrossBusyMap() { return m_core->m_crossBusyMap; }
    // The key handlers of the channels selected at this position, in order
    // of selection (1024 slots).
    CCardArray& SelectionList() { return m_core->m_selectionList; }
    // The timed objects of key handlers that the main timer ticks (1024
    // slots).
    CCardArray& TimedHandlerArray() { return m_core->m_timedHandlerArray; }
    // One of the four handler tables (256 entries each, null at start); null
    // for another number.
    CUObArray* ObjectTable(int table);
    // The volumes kept in VULOCAL.SET (256 entries at start).
    CVolumeMacroItem& LocalVolumeItem() { return m_core->m_localVolumeItem; }
    // Position address -> (assignment number 1 to 64 -> channel value).
    CAssignmentMap& AssignmentMap() { return m_core->m_assignmentMap; }
    CReservedAudioSlots& ReservedAudioSlots() { return m_core->m_positionState.ReservedAudioSlots(); }
    // Patch group number (1 to 64) -> the channel keys in that group, filled
    // by the channel status refresh and kept by the patch handlers.
    // Threading: main thread only, as the busy maps: the refresh and the
    // patch handlers run there, and the status thread reports patch changes
    // to the main thread as a notification ("Set Patch Group"), never into
    // this map.
    CChannelKeyListMap& PatchGroupRegistry() { return m_core->m_patchGroupRegistry; }
    CTimedObjList& TimedObjList() { return m_timedObjects; }
    CRtLocalCicInfo& LocalCicInfo() { return m_cardTable.LocalCic(); }
    // The computer's clock, which the date and time status packet and the
    // operator's Set Date and Time set.
    CClockSetter& SystemClock() { return m_systemClock; }

    // The sender every card packet of the position goes through: the one
    // set, else the transmit queues. Any thread may send through it.
    CPacketSender& PacketSender() {
        CPacketSender* set = m_packetSender.load();
        return set != nullptr ? *set : m_transmitQueues;
    }
    // Puts a sender in place of the transmit queues (null: the queues
    // again); the caller keeps it and sets null before it goes. Only while
    // no worker thread runs: the workers read it without waiting.
    void SetPacketSender(CPacketSender* sender) { m_packetSender.store(sender); }

    // The piece of type T (derived from CRuntimePart, default-constructed),
    // built on first use and kept until the runtime goes. A part once found
    // is read again without the lock: the status thread reaches the key
    // handler host for every notification it raises.
    template <class T>
    T& Part() {
        const size_t slot = PartCacheSlot<T>();
        if (slot < kPartCacheSize) {
            if (CRuntimePart* part = m_partCache[slot].load(std::memory_order_acquire)) {
                return static_cast<T&>(*part);
            }
        }
        return static_cast<T&>(
            FindOrAddPart(slot, std::type_index(typeid(T)),
                          []() -> std::unique_ptr<CRuntimePart> { return std::make_unique<T>(); }));
    }

    // The installed service of type T (see CRuntimeService).
    template <class T>
    CRuntimeService<T>& Service() {
        return Part<CRuntimeService<T>>();
    }
    template <class T>
    CRuntimeServiceOrDefault<T>& ServiceOrDefault() {
        return Part<CRuntimeServiceOrDefault<T>>();
    }

    // Builds the core globals anew (position state, busy maps, handler
    // tables, volumes, assignments, patch groups), as at first use. The
    // card table, the timed objects and the parts stay.
    void ResetGlobals();
    // Puts the whole running position back as built: card table emptied,
    // core globals anew, every part's state reset (installed hosts stay).
    // Only while no worker thread runs and nothing holds on to what was
    // there. References taken before stay valid.
    void Reset();

private:
    // Rebuilt in place by ResetGlobals, so references taken before stay
    // valid.
    struct CCoreGlobals {
        // Declared here and defined with the runtime's sources: a nested
        // class with member initializers is default-constructible for the
        // enclosing class's own members only through a declared constructor.
        CCoreGlobals();
        CPositionState m_positionState;
        CChannelKeyListMap m_localBusyMap;
        CChannelKeyListMap m_crossBusyMap;
        CCardArray m_selectionList{kHandlerArraySize};
        CCardArray m_timedHandlerArray{kHandlerArraySize};
        std::array<CUObArray, kObjectTableCount> m_objectTables{
            CUObArray(kObjectTableSize, nullptr), CUObArray(kObjectTableSize, nullptr),
            CUObArray(kObjectTableSize, nullptr), CUObArray(kObjectTableSize, nullptr)};
        CVolumeMacroItem m_localVolumeItem{CVolumeMacroItem::kDefaultEntryCount};
        CAssignmentMap m_assignmentMap;
        CChannelKeyListMap m_patchGroupRegistry;
    };
    class CRevisionCheck;
    using PartMaker = std::unique_ptr<CRuntimePart> (*)();
    // Finds (by type) or builds the part and keeps it in its cache slot.
    CRuntimePart& FindOrAddPart(size_t slot, std::type_index type, PartMaker make);
    // Each part type's cache slot, the same in every runtime. The type stays
    // the part's identity: the slot only caches what the lookup found.
    static size_t NextPartCacheSlot();
    template <class T>
    static size_t PartCacheSlot() {
        static const size_t slot = NextPartCacheSlot();
        return slot;
    }
    static constexpr size_t kPartCacheSize = 64;

    // The card table reaches the position state (its cards' own address,
    // the audio distribution card it gives and takes back when it goes), so
    // the core globals come first.
    std::optional<CCoreGlobals> m_core{std::in_place};
    std::unique_ptr<CRevisionCheck> m_revisionCheck;
    CCardTable m_cardTable;
    CTimedObjList m_timedObjects;
    CSystemClockSetter m_systemClock;
    CTransmitQueueSender m_transmitQueues;
    std::atomic<CPacketSender*> m_packetSender{nullptr};
    std::mutex m_partsLock;
    // In order of building; taken down in reverse, before the core members.
    std::vector<std::pair<std::type_index, std::unique_ptr<CRuntimePart>>> m_parts;
    // The parts found so far by cache slot (null until found; a slot beyond
    // the cache always takes the lookup).
    std::array<std::atomic<CRuntimePart*>, kPartCacheSize> m_partCache{};
};

// The program's running position, built on first use (before any worker
// thread starts) and kept until exit.
CPositionRuntime& ThePositionRuntime();
