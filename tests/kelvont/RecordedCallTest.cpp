// A recorded telephone call on the whole road: the built position program
// behind the card driver daemon and the simulated rack, its sound card in
// memory hearing a scripted stereo file. The rack takes a line on line at
// the position and idle again; the call's WAV and the telephone recall
// recorder's ring then hold the file's right channel, and nothing of its
// left.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/core/recorder/CRecorderFileInfo.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "tests/rack/sim/RackControl.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tests/support/StereoWavFile.h"
#include "tools/SampleConfig.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kRecordedCallStartLimit = 30s;
constexpr auto kRecordedCallExitLimit = 30s;
constexpr int kRecordedCallRate = 11025;
// The scripted input: a rising saw of this many steps on each channel, the
// right (telephone) one odd and positive, the left (select) one negative.
constexpr int kRecordedCallPeriod = 500;
constexpr int kRecordedCallStep = 16;
// A block of the recall recorder: 10 s of mono 16-bit samples.
constexpr size_t kRecordedCallBlockBytes = 220500;
// LINE 1 (line 0 of the sample's QPL in slot 5) taken at POS 1, then idle.
constexpr const char* kLineOnLineHere = "inject 00 01 80 05 32 08 04 00 01 00 01";
constexpr const char* kLineIdle = "inject 00 01 80 05 32 08 04 00 00 00 01";

int16_t RightSample(int frame) {
    return static_cast<int16_t>(frame % kRecordedCallPeriod * kRecordedCallStep + 1);
}

int16_t LeftSample(int frame) {
    return static_cast<int16_t>(-RightSample(frame));
}

bool WriteScriptedInput(const fs::path& path) {
    return WriteStereoWav(path, kRecordedCallRate, kRecordedCallRate * 2, [](int frame) {
        return std::pair{LeftSample(frame), RightSample(frame)};
    });
}

std::vector<int16_t> ReadMonoWav(const fs::path& path, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return {};
    }
    std::vector<int16_t> samples(static_cast<size_t>(info.frames * info.channels));
    sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return samples;
}

// How many samples follow the right channel's saw from their predecessor.
size_t FollowTheSaw(const std::vector<int16_t>& samples) {
    size_t following = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const int next = samples[i - 1] + kRecordedCallStep;
        const int expected = next > (kRecordedCallPeriod - 1) * kRecordedCallStep + 1 ? 1 : next;
        following += samples[i] == expected ? 1 : 0;
    }
    return following;
}

// Every sample from the right channel: odd, positive, on the saw's steps.
bool AllFromTheRightChannel(const std::vector<int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(),
                       [](int16_t s) { return s > 0 && (s - 1) % kRecordedCallStep == 0; });
}

std::vector<fs::path> WavFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".wav") {
            files.push_back(it->path());
        }
    }
    return files;
}

TEST(RecordedCall, ALineOnLineThenIdleHereLeavesTheCallsRightChannelOnDisk) {
    CTempDir dir;
    const fs::path root = dir / "root";
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(root, error)) << error;
    // No server answers at that port, so the WAV stays here.
    ASSERT_TRUE(TurnSampleCallRecordingOn(root, 10021, 10022, error)) << error;
    const fs::path input = dir / "input.wav";
    ASSERT_TRUE(WriteScriptedInput(input));

    const std::string device = (dir / "cicdev").string();
    const std::string rackLink = (dir / "rack").string();
    const std::string control = (dir / "control").string();
    CChildProcess daemon(OVANDRA_PROGRAM, {"--socket", device, "--rack", rackLink});
    ASSERT_TRUE(daemon.WaitForLine("ovandra: serving", kRecordedCallStartLimit))
        << JoinedLines(daemon.Lines());
    CChildProcess rack(VEXL_RACK_PROGRAM,
                       {"--root", root.string(), "--position", "POS 1=" + rackLink, "--control", control});
    ASSERT_TRUE(rack.WaitForLine("vexl-rack: ready", kRecordedCallStartLimit)) << JoinedLines(rack.Lines());
    CChildProcess program(KELVONT_PROGRAM,
                          {"--root", root.string(), "--device", device, "--sound-input", input.string()},
                          {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(program.WaitForLine("kelvont: running", kRecordedCallStartLimit))
        << JoinedLines(program.Lines());

    // A second of input before the call, three seconds of call.
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(SendRackControl(control, kLineOnLineHere).value_or("no answer"), "ok");
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(SendRackControl(control, kLineIdle).value_or("no answer"), "ok");
    const fs::path recordings = root / "PROGRAM" / "recordings";
    for (int wait = 0; wait < 100 && WavFiles(recordings).empty(); ++wait) {
        std::this_thread::sleep_for(100ms);
    }
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kRecordedCallExitLimit), 0);
    const std::vector<std::string> lines = program.Lines();
    rack.Signal(SIGTERM);
    EXPECT_EQ(rack.WaitForExit(kRecordedCallExitLimit), 0);
    daemon.Signal(SIGTERM);
    EXPECT_EQ(daemon.WaitForExit(kRecordedCallExitLimit), 0);

    // The call's WAV: mono, 11025 Hz, 16-bit, about the call's three
    // seconds (with the quarter second before it), all from the right
    // channel in the file's order.
    const std::vector<fs::path> wavs = WavFiles(recordings);
    ASSERT_EQ(wavs.size(), 1u) << JoinedLines(lines);
    EXPECT_TRUE(wavs[0].filename().string().starts_with("POS 1_LINE 1_S_")) << wavs[0];
    SF_INFO info{};
    const std::vector<int16_t> samples = ReadMonoWav(wavs[0], info);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, kRecordedCallRate);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_GE(samples.size(), size_t{kRecordedCallRate} * 2) << JoinedLines(lines);
    EXPECT_LE(samples.size(), size_t{kRecordedCallRate} * 5);
    EXPECT_TRUE(AllFromTheRightChannel(samples));
    EXPECT_GE(FollowTheSaw(samples), samples.size() * 99 / 100);

    // The telephone ring: its index holds the one recording, whose block
    // holds the same samples, the rest of the block silent.
    const fs::path programFolder = root / "PROGRAM";
    EXPECT_EQ(fs::file_size(programFolder / "TELREC.REC"), 60 * kRecordedCallBlockBytes);
    CRecorderFileInfo index;
    ASSERT_TRUE(index.Load(programFolder / "TELREC.RCI", 60));
    ASSERT_EQ(index.Recordings().size(), 1u);
    const CRecordingInfo& recording = *index.Recordings().begin()->second;
    EXPECT_EQ(recording.m_nFirstBlock, recording.m_nLastBlock);
    EXPECT_EQ(static_cast<size_t>(recording.m_nSamples), samples.size());
    std::vector<int16_t> block(kRecordedCallBlockBytes / 2);
    std::ifstream ring(programFolder / "TELREC.REC", std::ios::binary);
    ring.seekg(static_cast<std::streamoff>(kRecordedCallBlockBytes) * recording.m_nFirstBlock);
    ring.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(kRecordedCallBlockBytes));
    ASSERT_TRUE(ring.good());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), block.begin()));
    EXPECT_TRUE(std::all_of(block.begin() + static_cast<std::ptrdiff_t>(samples.size()), block.end(),
                            [](int16_t s) { return s == 0; }));
}

}  // namespace
