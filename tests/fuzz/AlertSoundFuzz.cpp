// The alert sound player's reading of a sound file over any bytes: the
// input is the error sound, played through a sound card in memory and
// stopped again. Whatever it reads must leave the player ready.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/CRootFolder.h"
#include "runtime/core/audio/CAlertSoundHost.h"
#include "runtime/core/audio/CAlertSoundPlayer.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/device/CPacketSender.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

class CPlayingHost : public CAlertSoundHost {
public:
    bool CanPlaySounds() const override { return true; }
};

class CDroppingSender : public CPacketSender {
public:
    int Send(const CCardPacket&, CKelvoThread*) override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScratch().Write("PROGRAM/error.wav", FuzzInput(data, size));
    CRootFolder::Set(FuzzScratch().Root());
    CMemoryAudioDevice device;
    CPlayingHost host;
    CDroppingSender sender;
    CAlertSoundPlayer player(device, host, sender, nullptr);
    player.Play(0);
    player.Stop();
    if (player.IsPlaying() || device.OpenOutputs() != 0) {
        std::abort();
    }
    return 0;
}
