// The recall recorder's index loader (".RCI") over any bytes, for rings of
// the longest length and one taken from the input. An index that loads must
// fit its ring and load again, the same, from what it saves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/FileSystem.h"
#include "runtime/core/recorder/CRecorderFileInfo.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

void CheckIndex(const std::filesystem::path& path, int blocks) {
    CRecorderFileInfo index;
    if (!index.Load(path, blocks)) {
        if (!index.Recordings().empty() || index.m_nNextKey != 1) {
            std::abort();
        }
        return;
    }
    if (!index.FitsRing(blocks)) {
        std::abort();
    }
    const auto saved = FuzzScratch().Root() / "saved.RCI";
    CRecorderFileInfo again;
    if (!index.Save(saved) || !again.Load(saved, blocks) ||
        again.Recordings().size() != index.Recordings().size() ||
        again.m_nWritePosition != index.m_nWritePosition || again.m_owners != index.m_owners) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("SELREC.RCI", FuzzInput(data, size));
    CheckIndex(path, CRecorderFileInfo::kMaxBlocks);
    CheckIndex(path, 1 + static_cast<int>(size % CRecorderFileInfo::kMaxBlocks));
    return 0;
}
