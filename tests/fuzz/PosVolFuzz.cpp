// The position volume files over any bytes. The first byte picks the file:
// even "PosVol.set" (version, all-muted flag, the position map), odd
// "PosVMac.set" (the macro map alone); the rest is its contents. A damaged
// file must change nothing; a loaded one must store and load back the same,
// and the store must hold exactly the card table's positions after Load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>

#include "model/cards/CPicInfo.h"
#include "model/sidefiles/OwnedMapArchive.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

// The group folder of the scratch root for the macro file.
class CScratchMainFrameHost : public CMainFrameHost {
public:
    void UpdateStatusBar(uint32_t, int, intptr_t) override {}
    void SetWaitCursor(bool) override {}
    void SetMessagePaneText(std::string_view) override {}
    void ShowMainWindow(bool) override {}
    std::filesystem::path CurrentGroupFilePath(std::string_view fileName) override {
        return FuzzScratch().Root() / "GROUPS" / "MAIN" / fileName;
    }
};

// Three positions in the program's card table; the main frame calls.
void SetUp() {
    static const bool done = [] {
        for (const auto& [name, slot] :
             {std::pair{"North", 2}, std::pair{"South", 5}, std::pair{"Console", 4}}) {
            auto pic = std::make_unique<CPicInfo>();
            pic->m_card.m_wCage = 3;
            pic->m_card.m_wSlot = static_cast<uint16_t>(slot);
            TheCardTable().m_qelInfo.SetCard(name, std::move(pic));
        }
        TheCardTable().BuildCardTable(&TheCardTable());
        static CScratchMainFrameHost calls;
        InstallMainFrameHost(&calls);
        return true;
    }();
    (void)done;
}

struct CMacroMap {
    CPosVolStore::Map map;
};

void CheckPositions(const CPosVolStore::Map& map) {
    if (map.size() != 3 || !map.contains(0x32) || !map.contains(0x35) || !map.contains(0x34)) {
        std::fprintf(stderr, "the store does not hold the card table's positions\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    SetUp();
    const auto contents = FuzzInput(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        CPosVolStore store;
        bool loaded = true;
        try {
            CArchive in(contents);
            store.Serialize(in);
        } catch (const std::exception&) {
            loaded = false;
        }
        if (!loaded && (!store.Positions().empty() || store.IsAllMuted() != 0 || store.GetVersion() != 1)) {
            std::fprintf(stderr, "a damaged file changed the store\n");
            std::abort();
        }
        if (loaded) {
            CheckStoreRoundTrip(store, [](CPosVolStore& s, CArchive& ar) { s.Serialize(ar); });
        }
        FuzzScratch().Write("PROGRAM/PosVol.set", contents);
    } else {
        CMacroMap macro;
        bool loaded = true;
        try {
            CArchive in(contents);
            LoadOwnedMap(in, macro.map);
        } catch (const std::exception&) {
            loaded = false;
        }
        if (loaded) {
            CheckStoreRoundTrip(macro, [](CMacroMap& m, CArchive& ar) { SerializeOwnedMap(ar, m.map); });
        }
        FuzzScratch().Write("GROUPS/MAIN/PosVMac.set", contents);
    }
    CPosVolStore store;
    store.Load();
    CheckPositions(store.Positions());
    CheckPositions(store.Macro());
    return 0;
}
