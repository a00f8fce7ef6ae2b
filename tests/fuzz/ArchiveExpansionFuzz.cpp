// The expansion of a programming archive another position sent: the input is
// the archive "PgmFiles.zip" under the root, which a position of the map
// asks to expand (opcode 195). Whatever its members are called (climbing
// "..", absolute, drive names, links), nothing may land outside the groups
// folder, and nothing but *.dat and *.scn files inside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/CardPacket.h"
#include "tests/fuzz/BkGndFuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bkgnd_fuzz::CDispatchRig& rig = bkgnd_fuzz::Rig();
    std::error_code ec;
    std::filesystem::remove_all(FuzzScratch().Root() / "GROUPS", ec);
    std::filesystem::remove_all(FuzzScratch().Root() / "groups", ec);
    FuzzScratch().Write("PgmFiles.zip", std::span(data, size));
    static const char kName[] = "c:\\vexl\\PgmFiles.zip";
    CCardPacket request(0x15, 0x12, 0xC3, 0, static_cast<uint16_t>(sizeof kName));
    request.PutBytes(0, std::span(reinterpret_cast<const uint8_t*>(kName), sizeof kName));
    rig.diag->DispatchPacket(request.Bytes());
    bkgnd_fuzz::CheckWrittenFiles();
    return 0;
}
