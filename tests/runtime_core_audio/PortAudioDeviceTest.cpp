#include "runtime/core/audio/CPortAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/CTempDir.h"
#include "tests/support/WaitFor.h"

namespace {

// The sound library's configuration for the life of the guard: the tests
// need no sound card, only the library's own "null" device, which plays
// into nothing and records nothing in particular (both as fast as they
// are asked).
class CAlsaConfigGuard {
public:
    explicit CAlsaConfigGuard(const std::string& text) {
        const auto path = m_dir.Path() / "asound.conf";
        std::ofstream(path) << text;
        ::setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
        // No sound server is asked for a device.
        ::setenv("JACK_NO_START_SERVER", "1", 1);
    }
    ~CAlsaConfigGuard() { ::unsetenv("ALSA_CONFIG_PATH"); }
    CAlsaConfigGuard(const CAlsaConfigGuard&) = delete;
    CAlsaConfigGuard& operator=(const CAlsaConfigGuard&) = delete;

private:
    CTempDir m_dir;
};

constexpr const char* kNullCard = "pcm.!default { type null }\n";
// A default device on a card the machine does not have.
constexpr const char* kNoCard = "pcm.!default { type hw card 99 }\n";

// A machine with no sound device at all (CI): no card, and the reason.
TEST(PortAudioDeviceTest, AMachineWithoutSoundDevicesHasNoCard) {
    const CAlsaConfigGuard config(kNoCard);
    std::string why;
    EXPECT_EQ(CPortAudioDevice::Open(why), nullptr);
    EXPECT_EQ(why, "no sound input device");
}

// Output: the queued buffers are played in turn on the library's thread
// and each is reported done once, with the stream's handle; a reset drops
// what is still queued and reports it done too.
TEST(PortAudioDeviceTest, PlaysQueuedBuffersAndReportsEachDone) {
    const CAlsaConfigGuard config(kNullCard);
    std::string why;
    const auto device = CPortAudioDevice::Open(why);
    ASSERT_NE(device, nullptr) << why;
    EXPECT_EQ(device->OutputName(), "default");

    std::atomic<int> done = 0;
    std::atomic<int> wrongHandle = 0;
    EAudioError error = EAudioError::other;
    int handle = 0;
    auto output = device->OpenOutput(
        {1, 11025},
        [&](int reported) {
            ++done;
            if (reported != handle) {
                ++wrongHandle;
            }
        },
        error);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(error, EAudioError::none);
    handle = output->Handle();
    const std::vector<int16_t> block(110250, 1000);
    ASSERT_EQ(output->Write(block), EAudioError::none);
    ASSERT_EQ(output->Write(block), EAudioError::none);
    EXPECT_TRUE(WaitFor([&] { return done == 2; }));
    output->Reset();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(wrongHandle, 0);
    output.reset();
}

// Input: the owner's buffers are filled in turn from the card and each
// full one is reported done; a reset stops the filling.
TEST(PortAudioDeviceTest, FillsInputBuffersInTurn) {
    const CAlsaConfigGuard config(kNullCard);
    std::string why;
    const auto device = CPortAudioDevice::Open(why);
    ASSERT_NE(device, nullptr) << why;

    std::atomic<int> done = 0;
    EAudioError error = EAudioError::other;
    auto input = device->OpenInput(
        {2, 11025}, [&](int) { ++done; }, error);
    ASSERT_NE(input, nullptr);
    std::vector<int16_t> first(22050, 7);
    std::vector<int16_t> second(22050, 7);
    ASSERT_EQ(input->AddBuffer(first), EAudioError::none);
    ASSERT_EQ(input->AddBuffer(second), EAudioError::none);
    ASSERT_EQ(input->Start(), EAudioError::none);
    EXPECT_TRUE(WaitFor([&] { return done == 2; }));
    input->Reset();
    EXPECT_EQ(input->Filled(), 0U);
}

// A format the card cannot take is told as such, with no stream.
TEST(PortAudioDeviceTest, AFormatTheCardRefusesIsABadFormat) {
    const CAlsaConfigGuard config(kNullCard);
    std::string why;
    const auto device = CPortAudioDevice::Open(why);
    ASSERT_NE(device, nullptr) << why;
    EAudioError error = EAudioError::none;
    EXPECT_EQ(device->OpenOutput(
                  {1000, 11025}, [](int) {}, error),
              nullptr);
    EXPECT_EQ(error, EAudioError::badFormat);
}

}  // namespace
