#include "runtime/core/audio/CMemoryAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A position without a sound card runs on the in-memory card for as long as
// it runs: it keeps nothing it played, yet every buffer is done as on a
// real card.
TEST(MemoryAudioDeviceTest, ACardThatKeepsNothingStillReportsEveryBufferDone) {
    CMemoryAudioDevice device;
    device.SetKeepPlayed(false);
    std::vector<int> done;
    EAudioError error = EAudioError::other;
    auto output = device.OpenOutput(
        {1, 11025}, [&done](int handle) { done.push_back(handle); }, error);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(error, EAudioError::none);
    const std::vector<int16_t> block(110250, 7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(output->Write(block), EAudioError::none);
    }
    device.FinishBuffers();
    EXPECT_EQ(done, std::vector<int>(3, output->Handle()));
    EXPECT_TRUE(device.Played().empty());
}

}  // namespace
