// The position program's settings files over any bytes. The first byte
// picks the file: diagset.set, VULOCAL.SET, lassign.set (into the own PIC
// of a one-card system) or qelsoft.rev; the rest is its contents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

constexpr uint16_t kOwnAddress = 0x12;

// The position state with its own PIC in the program's card table.
CPositionState& State() {
    static CPositionState* state = [] {
        auto pic = std::make_unique<CPicInfo>();
        pic->m_card.m_wCage = kOwnAddress >> 4;
        pic->m_card.m_wSlot = kOwnAddress & 0x0F;
        TheCardTable().m_qelInfo.SetCard("Console", std::move(pic));
        TheCardTable().BuildCardTable(&TheCardTable());
        static CPositionState made;
        made.SetOwnAddress(kOwnAddress);
        return &made;
    }();
    return *state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    CPositionState& state = State();
    const auto contents = FuzzInput(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            (void)state.LoadDiagSettings(FuzzScratch().Write("diagset.set", contents).string());
            break;
        case 1:
            (void)state.LoadLocalVolumes(FuzzScratch().Write("VULOCAL.SET", contents));
            break;
        case 2:
            (void)state.LoadLineAssignments(FuzzScratch().Write("lassign.set", contents));
            break;
        default:
            state.LoadSoftwareRevisions(FuzzScratch().Write("qelsoft.rev", contents).string());
            for (int type = 0; type <= 12; ++type) {
                (void)state.IsLatestRevision(type, "1.0");
            }
            break;
    }
    return 0;
}
