#include "runtime/core/app/CPositionRuntime.h"

#include <string_view>

#include "model/cards/CardServices.h"

// Answers the card definitions' software revision check (error 401) from
// the position state: installed with the runtime, removed before it goes.
class CPositionRuntime::CRevisionCheck : public CCardRevisionCheck {
public:
    explicit CRevisionCheck(const CPositionState& state) : m_state(state) {}
    bool IsLatestRevision(int cardType, std::string_view revision) const override {
        return m_state.IsLatestRevision(cardType, revision) != 0;
    }

private:
    const CPositionState& m_state;
};

CPositionRuntime::CCoreGlobals::CCoreGlobals() = default;

CPositionRuntime::CPositionRuntime()
    : m_revisionCheck(std::make_unique<CRevisionCheck>(m_core->m_positionState)),
      m_cardTable(&m_core->m_positionState) {
    InstallCardRevisionCheck(m_revisionCheck.get());
    InstallCardNameLookup(&m_cardTable);
}

CPositionRuntime::~CPositionRuntime() {
    // Last built, first gone; the lock is not held while a part goes, as
    // its going may still reach an earlier part.
    for (;;) {
        std::unique_ptr<CRuntimePart> last;
        {
            const std::lock_guard lock(m_partsLock);
            if (m_parts.empty()) {
                break;
            }
            last = std::move(m_parts.back().second);
            m_parts.pop_back();
            for (auto& cached : m_partCache) {
                if (cached.load() == last.get()) {
                    cached.store(nullptr);
                }
            }
        }
    }
    if (TheCardRevisionCheck() == m_revisionCheck.get()) {
        InstallCardRevisionCheck(nullptr);
    }
}

CUObArray* CPositionRuntime::ObjectTable(int table) {
    if (table < 0 || table >= kObjectTableCount) {
        return nullptr;
    }
    return &m_core->m_objectTables[static_cast<size_t>(table)];
}

namespace {
// The next part type's cache slot; slots are given out once per type, for
// the program's life.
std::atomic<size_t> g_nextPartCacheSlot{0};
}  // namespace

size_t CPositionRuntime::NextPartCacheSlot() {
    return g_nextPartCacheSlot.fetch_add(1);
}

CRuntimePart& CPositionRuntime::FindOrAddPart(size_t slot, std::type_index type, PartMaker make) {
    const std::lock_guard lock(m_partsLock);
    CRuntimePart* found = nullptr;
    for (auto& [partType, part] : m_parts) {
        if (partType == type) {
            found = part.get();
            break;
        }
    }
    if (found == nullptr) {
        m_parts.emplace_back(type, make());
        found = m_parts.back().second.get();
    }
    if (slot < kPartCacheSize) {
        m_partCache[slot].store(found, std::memory_order_release);
    }
    return *found;
}

void CPositionRuntime::ResetGlobals() {
    m_core.emplace();
    // As when the globals were first built, the revision check answers.
    InstallCardRevisionCheck(m_revisionCheck.get());
}

void CPositionRuntime::Reset() {
    m_cardTable.Clear();
    ResetGlobals();
    std::vector<CRuntimePart*> parts;
    {
        const std::lock_guard lock(m_partsLock);
        for (auto& entry : m_parts) {
            parts.push_back(entry.second.get());
        }
    }
    for (CRuntimePart* part : parts) {
        part->Reset();
    }
}

CPositionRuntime& ThePositionRuntime() {
    static CPositionRuntime runtime;
    return runtime;
}

// The accessors of the runtime core's pieces, kept while their callers move
// to the runtime.
CCardTable& TheCardTable() {
    return ThePositionRuntime().CardTable();
}
CTimedObjList& TheTimedObjList() {
    return ThePositionRuntime().TimedObjList();
}

// The program's packet sender and the packets from this position live with
// the runtime, which holds the sender and the position's own address.
CPacketSender& ProgramPacketSender() {
    return ThePositionRuntime().PacketSender();
}

int SendCardPacket(const CCardPacket& packet, CKelvoThread* thread) {
    return ProgramPacketSender().Send(packet, thread);
}

CCardPacket OwnCardPacket(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length) {
    return {destination, ThePositionState().GetOwnAddress(), opcode, subtype, length};
}

CCardPacket OwnCardPacket(uint16_t destination, uint8_t opcode, uint8_t subtype,
                          std::initializer_list<uint8_t> payload) {
    return {destination, ThePositionState().GetOwnAddress(), opcode, subtype, payload};
}
