// The channel position takeover table over any received packet: the input
// is stored as a takeover packet (opcode 90) from another position and
// applied at a position with two channels and a redundant pair. Whatever
// the count and the length byte say, only the stored bytes within the
// length are read, and exactly the channels the parsed table names for this
// position end up marked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/takeover/CTakeoverTable.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

constexpr uint16_t kOwnPosition = 0x12;

class CDiscardingNotificationHost : public CNotificationHost {
public:
    void PostNotification(uint32_t, intptr_t) override {}
};

template <class D>
D* AddCard(const char* name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    D* raw = card.get();
    TheCardTable().m_qelInfo.SetCard(name, std::move(card));
    return raw;
}

// Positions 0x11 and 0x12 (this one), channels 0x05 and 0x06, and the pair
// 0x07 / 0x08.
void SetUpOnce() {
    static const bool done = [] {
        AddCard<CPicInfo>("POS 1", 1, 1);
        AddCard<CPicInfo>("POS 2", 1, 2);
        AddCard<CTrcInfo>("FIRE", 0, 5);
        AddCard<CTrcInfo>("POLICE", 0, 6);
        AddCard<CTrcInfo>("MAIN", 0, 7)->SetBackupName("MAIN B");
        AddCard<CTrcInfo>("MAIN B", 0, 8)->SetBackupName("MAIN");
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(kOwnPosition);
        static CDiscardingNotificationHost sink;
        InstallNotificationHost(&sink);
        return true;
    }();
    (void)done;
}

bool Marked(int index) {
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(TheCardTable().GetCard(index));
    return trc != nullptr && trc->IsTakenOver() != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch();
    SetUpOnce();
    // A buffer of exactly the input's size, so that any read past it is seen.
    const std::vector<uint8_t> packet(data, data + size);
    CTakeoverTable table;
    table.StorePacket(packet);
    const int applied = table.Apply();

    CTakeoverMap parsed;
    CTakeoverTable::ParseTable(packet, parsed);
    // The payload read is within the length byte, the input and the buffer.
    const size_t room = size >= 7 ? std::min<size_t>({data[6], size - 7, 248}) : 0;
    if (!parsed.empty() && CTakeoverTable::EntryWords(parsed) * 2 + 6 > room) {
        std::fprintf(stderr, "entries beyond the length byte\n");
        std::abort();
    }
    if (applied != (parsed.empty() ? 0 : 1)) {
        std::fprintf(stderr, "applied %d for %zu entries\n", applied, parsed.size());
        std::abort();
    }
    std::vector<bool> wanted(9, false);
    if (const auto own = parsed.find(kOwnPosition); own != parsed.end()) {
        for (const uint16_t channel : own->second) {
            if (channel >= 5 && channel <= 8) {
                wanted[channel] = true;
            }
        }
    }
    // Either card of the pair names the other as its backup.
    if (wanted[7] || wanted[8]) {
        wanted[7] = wanted[8] = true;
    }
    for (int i = 5; i <= 8; ++i) {
        if (Marked(i) != wanted[i]) {
            std::fprintf(stderr, "channel %d marked %d\n", i, Marked(i) ? 1 : 0);
            std::abort();
        }
    }
    return 0;
}
