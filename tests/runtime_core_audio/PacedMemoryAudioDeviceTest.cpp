#include "runtime/core/audio/CPacedMemoryAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/CClockGuard.h"

namespace {

// A position without a sound card: a 1 s buffer played takes 1 s, not the
// next tick, so a recall playback lasts as long as the recording.
TEST(PacedMemoryAudioDeviceTest, OutputBuffersAreDoneAfterTheirPlayingTime) {
    CClockGuard clock(5000);
    CPacedMemoryAudioDevice device;
    std::vector<int> done;
    EAudioError error = EAudioError::other;
    auto output = device.OpenOutput(
        {1, 11025}, [&done](int handle) { done.push_back(handle); }, error);
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->Write(std::vector<int16_t>(11025, 1)), EAudioError::none);
    ASSERT_EQ(output->Write(std::vector<int16_t>(5512, 1)), EAudioError::none);
    clock.AdvanceTicks(900);
    device.Tick();
    EXPECT_TRUE(done.empty());
    clock.AdvanceTicks(100);
    device.Tick();
    EXPECT_EQ(done.size(), 1U);
    clock.AdvanceTicks(500);
    device.Tick();
    EXPECT_EQ(done.size(), 2U);
}

// The inputs hear the loop from its start once the recorder opens them,
// at 11025 frames a second, over and over; before that nothing is used up.
TEST(PacedMemoryAudioDeviceTest, InputHearsTheLoopInRealTimeFromItsStart) {
    CClockGuard clock(100);
    CPacedMemoryAudioDevice device;
    std::vector<int16_t> loop;
    for (int16_t i = 0; i < 1000; ++i) {
        loop.push_back(i);                             // left
        loop.push_back(static_cast<int16_t>(-i - 1));  // right
    }
    device.LoopInput(loop);
    clock.AdvanceTicks(3000);
    device.Tick();

    int filled = 0;
    EAudioError error = EAudioError::other;
    auto input = device.OpenInput(
        {2, 11025}, [&filled](int) { ++filled; }, error);
    ASSERT_NE(input, nullptr);
    std::vector<int16_t> first(11025 * 2);
    std::vector<int16_t> second(11025 * 2);
    ASSERT_EQ(input->AddBuffer(first), EAudioError::none);
    ASSERT_EQ(input->AddBuffer(second), EAudioError::none);
    ASSERT_EQ(input->Start(), EAudioError::none);
    clock.AdvanceTicks(500);
    device.Tick();
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(input->Filled(), 5512U * 2);
    clock.AdvanceTicks(600);
    device.Tick();
    EXPECT_EQ(filled, 1);
    for (size_t frame = 0; frame < 11025; frame += 997) {
        EXPECT_EQ(first[frame * 2], static_cast<int16_t>(frame % 1000)) << frame;
        EXPECT_EQ(first[frame * 2 + 1], static_cast<int16_t>(-static_cast<int>(frame % 1000) - 1)) << frame;
    }
    EXPECT_EQ(input->Filled(), (12127U - 11025U) * 2);
}

}  // namespace
