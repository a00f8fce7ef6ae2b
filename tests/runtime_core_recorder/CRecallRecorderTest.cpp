/*
 * Drives a ring recorder with made-up audio and a steered clock, then checks its block file, its
 * index and its calls to the host. A test sets the tick, calls Begin and hands over ten-second
 * stereo buffers stamped with their start tick; a stop is marked first and takes effect with the
 * buffer that holds its tick. The buffers carry running ramps, so a sample read back from disk,
 * playback or a WAV file tells which input frame and channel it came from.
 */
#include "runtime/core/recorder/CRecallRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/CProfile.h"
#include "platform/FileSystem.h"
#include "runtime/core/recorder/CRecallRecorderHost.h"
#include "runtime/core/recorder/CRecorderSettings.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "tests/runtime_core_recorder/WavReadBack.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// A block holds ten seconds of one channel: 110250 samples or 220500 bytes, half of a stereo input
// buffer. kRecallBlock / 2 is therefore the number of samples in a block.
constexpr size_t kRecallBlock = CRecallRecorder::kBlockBytes;
constexpr uint32_t kFramesPerBuffer = CRecallRecorder::kInputBytes / 4;
constexpr int64_t kRecallStart = 1'700'000'000;

// The input's channels as distinct ramps over a running frame count: the
// left (select) one counts up, the right (telephone) one down.
int16_t LeftAt(int64_t frame) {
    // The ramp repeats after 30000 frames, so frame 30319 reads 319. A buffer's 110250 frames are
    // no multiple of that, so neighbouring buffers start on different values: 0, 20250, 10500.
    return static_cast<int16_t>(frame % 30000);
}
int16_t RightAt(int64_t frame) {
    // The extra -1 gives a range of -1 to -30000, so no right sample equals a left one, even at
    // frame 0, and reading the wrong channel shows.
    return static_cast<int16_t>(-(frame % 30000) - 1);
}

void PutSample(std::vector<uint8_t>& out, size_t at, int16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    // Goes to unsigned before the shift, low byte first: -2 is 0xFFFE and is stored as FE FF.
    out[at + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

// Input buffer `n` of the running input (frames n * 110250 on).
std::vector<uint8_t> InputBuffer(int64_t n) {
    std::vector<uint8_t> bytes(CRecallRecorder::kInputBytes);
    for (uint32_t i = 0; i < kFramesPerBuffer; ++i) {
        PutSample(bytes, i * 4, LeftAt(n * kFramesPerBuffer + i));
        PutSample(bytes, i * 4 + 2, RightAt(n * kFramesPerBuffer + i));
    }
    return bytes;
}

// The result is a view into `buffer`, which has to outlive it. A temporary works as an argument
// because it lives until the end of the full expression.
std::span<const uint8_t> PreRollOf(const std::vector<uint8_t>& buffer) {
    return std::span(buffer).last(CRecallRecorder::kPreRollBytes);
}

int16_t SampleAt(const std::vector<uint8_t>& bytes, size_t sample) {
    return static_cast<int16_t>(bytes[sample * 2] | (bytes[sample * 2 + 1] << 8));
}

// `block` is a position in the ring, not in a recording, and must be below the ring's block count,
// as the iterators are not checked against the file's length. EXPECT is used because gtest's
// ASSERT macros cannot stand in a function that returns a value.
std::vector<uint8_t> BlockOnDisk(const CRecallRecorder& recorder, int32_t block) {
    std::vector<uint8_t> file;
    EXPECT_TRUE(ReadWholeFile(recorder.BlockPath(), file, size_t{1} << 30));
    const auto at = static_cast<size_t>(block) * kRecallBlock;
    return {file.begin() + static_cast<std::ptrdiff_t>(at),
            file.begin() + static_cast<std::ptrdiff_t>(at + kRecallBlock)};
}

// Plays the program around the recorder. Requests for an action are logged in order, so tests can
// compare the sequence; questions are answered from the public fields, which a test sets
// beforehand. callRecording answers both whether a call is recorded and whether a line is online.
class CRecordingRecallHost : public CRecallRecorderHost {
public:
    std::vector<std::string> calls;
    bool callRecording = false;
    std::string path;
    bool onServer = false;
    bool loggingDisk = true;

    void OnRecordingIdle(int kind) override { calls.push_back("idle " + std::to_string(kind)); }
    void StopPlayback() override { calls.emplace_back("stop playback"); }
    bool IsCallRecordingOn() const override { return callRecording; }
    bool IsAnyLineOnline() const override { return callRecording; }
    std::string MakeCallRecordingPath() override { return path; }
    std::string GetRecordingPath() const override { return path; }
    bool IsRecordingOnServer() const override { return onServer; }
    bool ServerHasLoggingDisk() const override { return loggingDisk; }
    void SwitchToLocalRecording() override { calls.emplace_back("switch to local"); }
};

// The clock begins at tick 100000, which tests reuse as the start tick of their first buffer. The
// recorders are locals of the tests, so they are gone before the host and folder they were given.
class RecallRecorderTest : public ::testing::Test {
protected:
    CTempDir dir;
    CClockGuard clock{100000, kRecallStart};
    CRecordingRecallHost host;
    int64_t nextBuffer = 0;

    std::unique_ptr<CRecallRecorder> MakeRecorder(int kind, int blocks) {
        return std::make_unique<CRecallRecorder>(kind, dir.Path(), blocks, host);
    }

    // Records exactly `blocks` whole blocks, one input buffer each: the
    // recording starts with a buffer (no pre-roll taken) and stops as the
    // last one ends.
    int16_t RecordBlocks(CRecallRecorder& recorder, int blocks) {
        const int16_t key = recorder.Index().m_nNextKey;
        recorder.Begin();
        uint32_t start = clock.Ticks();
        for (int n = 0; n < blocks; ++n) {
            const auto buffer = InputBuffer(nextBuffer++);
            if (n == blocks - 1) {
                // The stop is marked before the last buffer is handed over, as AddAudio is what
                // ends the recording. Its tick is that buffer's end, so the last block is full.
                // `blocks` must be at least 1: with 0 no stop is marked and the recording stays
                // open.
                clock.SetTicks(start + 10000);
                recorder.MarkStop();
            }
            recorder.AddAudio(buffer, start, {});
            start += 10000;
            // Leaves the clock at the end of the last buffer, so the next recording again starts
            // on a buffer boundary.
            clock.SetTicks(start);
        }
        return key;
    }
};

TEST(RecorderSettingsTest, TheRingIsTenToNinetyMinutesOfTenSecondBlocks) {
    CTempDir dir;
    const CRootFolderGuard root(dir.Path());
    const CProfile profile(dir / "kelvont.ini");
    struct SCase {
        const char* minutes;
        int blocks;
    };
    // Six blocks a minute, after limiting the minutes to 10 to 90: 5 becomes 10 and gives 60, 120
    // becomes 90 and gives 540.
    for (const SCase& c : {SCase{"5", 60}, SCase{"30", 180}, SCase{"120", 540}, SCase{"45", 270}}) {
        ASSERT_TRUE(profile.WriteString("intrecorder", "recorderminutes", c.minutes));
        EXPECT_EQ(CRecorderSettings::Read(profile).Blocks(), c.blocks) << c.minutes;
    }
    // The drive path is resolved under the root folder set by the guard, so it ends up as REC in
    // the temp folder.
    ASSERT_TRUE(profile.WriteString("intrecorder", "recorderdir", "C:\\VEXL\\REC"));
    const CRecorderSettings withProfile = CRecorderSettings::Read(profile);
    EXPECT_TRUE(withProfile.fullDuplex);
    EXPECT_EQ(withProfile.folder, dir / "REC");

    const CRecorderSettings without = CRecorderSettings::Read(CProfile(dir / "missing.ini"));
    EXPECT_EQ(without.Blocks(), 180);
    EXPECT_FALSE(without.fullDuplex);
}

TEST_F(RecallRecorderTest, AStartThreeSecondsIntoABufferBeginsAQuarterSecondEarlier) {
    auto recorder = MakeRecorder(CRecallRecorder::kSelect, 6);
    EXPECT_EQ(std::filesystem::file_size(recorder->BlockPath()), 6 * kRecallBlock);
    clock.SetTicks(103000);
    recorder->Begin();
    recorder->AddAudio(InputBuffer(0), 100000, {});
    recorder->AddAudio(InputBuffer(1), 110000, {});

    // 2.75 s of 11025 frames a second: frame 30319 of the first buffer.
    const auto block = BlockOnDisk(*recorder, 0);
    EXPECT_EQ(SampleAt(block, 0), LeftAt(30319));
    // The first buffer supplies 110250 - 30319 = 79931 samples, so sample 79931 must be the second
    // buffer's first frame, with no gap or repeat at the seam.
    EXPECT_EQ(SampleAt(block, kFramesPerBuffer - 30319), LeftAt(kFramesPerBuffer));
    EXPECT_EQ(SampleAt(block, kRecallBlock / 2 - 1), LeftAt(30319 + kRecallBlock / 2 - 1));
}

TEST_F(RecallRecorderTest, AStartWithinAQuarterSecondOfABufferBeginsWithThePreviousTail) {
    auto recorder = MakeRecorder(CRecallRecorder::kTelephone, 6);
    const auto previous = InputBuffer(0);
    // 249 ms into the buffer that starts at 110000, so a quarter second back reaches into the one
    // before. The whole tail is taken, not just the missing millisecond, and the new buffer
    // follows from its first frame.
    clock.SetTicks(110249);
    recorder->Begin();
    recorder->AddAudio(InputBuffer(1), 110000, PreRollOf(previous));
    recorder->AddAudio(InputBuffer(2), 120000, PreRollOf(InputBuffer(1)));

    const auto block = BlockOnDisk(*recorder, 0);
    // The 11024-byte tail is 2756 stereo frames of the telephone channel.
    EXPECT_EQ(SampleAt(block, 0), RightAt(kFramesPerBuffer - 2756));
    EXPECT_EQ(SampleAt(block, 2755), RightAt(kFramesPerBuffer - 1));
    EXPECT_EQ(SampleAt(block, 2756), RightAt(kFramesPerBuffer));
}

TEST_F(RecallRecorderTest, AStopTakesTheBufferUpToItsTickAndWritesAPartialBlock) {
    auto recorder = MakeRecorder(CRecallRecorder::kSelect, 6);
    recorder->Begin();
    clock.SetTicks(102000);
    // MarkStop sets the end point; the recording ends when the buffer covering tick 102000
    // arrives. 2000 ms at 11025 samples a second are 22050 samples.
    recorder->MarkStop();
    recorder->AddAudio(InputBuffer(0), 100000, {});

    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_EQ(host.calls, std::vector<std::string>{"idle 0"});
    const CRecordingInfo* recording = recorder->FindRecording(1);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->m_nSamples, 22050);
    EXPECT_EQ(recording->m_nSeconds, 2);
    EXPECT_EQ(recording->m_tStart, kRecallStart);
    EXPECT_EQ(recording->m_nFirstBlock, 0);
    EXPECT_EQ(recording->m_nLastBlock, 0);
    const auto block = BlockOnDisk(*recorder, 0);
    EXPECT_EQ(SampleAt(block, 22049), LeftAt(22049));
    EXPECT_EQ(SampleAt(block, 22050), 0);  // the rest of the block is silent
    // A partial block takes up its whole place in the ring, so the next recording would start at
    // block 1.
    EXPECT_EQ(recorder->Index().m_nWritePosition, 1);
}

TEST_F(RecallRecorderTest, ARecordingLongerThanTheRingKeepsItsNewestBlocks) {
    auto recorder = MakeRecorder(CRecallRecorder::kSelect, 6);
    recorder->Begin();
    // Ten blocks into a ring of six: the ring wrapped onto the recording
    // itself five times.
    for (uint32_t n = 0; n < 10; ++n) {
        recorder->AddAudio(InputBuffer(n), 100000 + n * 10000, {});
    }
    const CRecordingInfo* recording = recorder->FindRecording(1);
    ASSERT_NE(recording, nullptr);
    // Input n goes to block n % 6, so n = 9 lands in block 3. The block after the newest is kept
    // free, here block 4, which leaves n = 5 to 9 in blocks 5, 0, 1, 2 and 3.
    EXPECT_EQ(recording->m_nFirstBlock, 5);
    EXPECT_EQ(recording->m_nLastBlock, 3);
    // Five blocks given up move the start on by 50 s. The test leaves the clock alone, so the
    // shift comes from the blocks.
    EXPECT_EQ(recording->m_tStart, kRecallStart + 50);
    EXPECT_EQ(recording->m_nSamples, 5 * 110250);
    EXPECT_EQ(recording->m_nSeconds, 50);
    EXPECT_EQ(recorder->Index().m_nWritePosition, 4);
    EXPECT_EQ(recorder->Index().m_owners[4], 0);
    for (int block : {5, 0, 1, 2, 3}) {
        EXPECT_EQ(recorder->Index().m_owners[block], 1) << block;
    }
    // The oldest block kept is the sixth one recorded.
    EXPECT_EQ(SampleAt(BlockOnDisk(*recorder, 5), 0), LeftAt(5 * kRecallBlock / 2));
}

TEST_F(RecallRecorderTest, ANewRecordingDeletesAnOlderOneWhollyAlsoAcrossTheRingsEnd) {
    auto recorder = MakeRecorder(CRecallRecorder::kSelect, 6);
    const int16_t first = RecordBlocks(*recorder, 4);   // blocks 0 to 3
    const int16_t second = RecordBlocks(*recorder, 4);  // 4, 5, 0, 1: the first goes
    // After block 5 comes block 0, which the first recording owns. It loses blocks 1 to 3 as well:
    // a finished recording is not kept in part.
    EXPECT_EQ(recorder->FindRecording(first), nullptr);
    ASSERT_NE(recorder->FindRecording(second), nullptr);
    EXPECT_EQ(recorder->FindRecording(second)->m_nFirstBlock, 4);
    EXPECT_EQ(recorder->FindRecording(second)->m_nLastBlock, 1);

    const int16_t third = RecordBlocks(*recorder, 2);  // 2, 3: the next block is the second's
    EXPECT_EQ(recorder->FindRecording(second), nullptr);
    // After block 3 comes 4, owned by the second recording, so its blocks 4, 5, 0 and 1 are all
    // freed. Owner 0 marks a free block.
    const std::array<int16_t, 6> owners{0, 0, third, third, 0, 0};
    EXPECT_TRUE(std::equal(owners.begin(), owners.end(), recorder->Index().m_owners.begin()));
    EXPECT_EQ(recorder->Index().Recordings().size(), 1u);
}

TEST_F(RecallRecorderTest, PlaybackFromAnOffsetStartsInsideItsBlockAndEndsAfterTheLast) {
    auto recorder = MakeRecorder(CRecallRecorder::kTelephone, 6);
    const int16_t key = RecordBlocks(*recorder, 4);
    std::vector<uint8_t> buffer(kRecallBlock);

    // 25 s: the third block, from byte 110250 on.
    ASSERT_EQ(recorder->FindPlaybackStart(key, buffer, 25), kRecallBlock - 110250);
    EXPECT_TRUE(recorder->IsPlaying());
    // 25 s is two whole blocks plus 5 s, and 5 s at 22050 bytes a second are 110250 bytes. The
    // first call returns the rest of that block, moved to the front of the buffer; the next block
    // is read whole.
    EXPECT_EQ(SampleAt(buffer, 0), RightAt(2 * kRecallBlock / 2 + 110250 / 2));
    ASSERT_EQ(recorder->ReadNextBlock(buffer), kRecallBlock);
    EXPECT_EQ(SampleAt(buffer, 0), RightAt(3 * kRecallBlock / 2));
    EXPECT_EQ(recorder->ReadNextBlock(buffer), 0u);

    EXPECT_EQ(recorder->FindPlaybackStart(99, buffer, 0), 0u);
    EXPECT_FALSE(recorder->IsPlaying());
    EXPECT_EQ(recorder->FindPlaybackStart(key, buffer, 40), 0u);  // past its end
}

TEST_F(RecallRecorderTest, ARecordingShorterThanASecondDoesNotPlay) {
    auto recorder = MakeRecorder(CRecallRecorder::kSelect, 6);
    recorder->Begin();
    // 900 ms after the start, so the recording holds no full second. Key 1 is the first one a new
    // index gives out.
    clock.SetTicks(100900);
    recorder->MarkStop();
    recorder->AddAudio(InputBuffer(0), 100000, {});
    std::vector<uint8_t> buffer(kRecallBlock);
    EXPECT_EQ(recorder->FindPlaybackStart(1, buffer, 0), 0u);
}

TEST_F(RecallRecorderTest, OverwritingTheRecordingBeingPlayedStopsThePlayback) {
    auto recorder = MakeRecorder(CRecallRecorder::kSelect, 6);
    const int16_t played = RecordBlocks(*recorder, 4);
    std::vector<uint8_t> buffer(kRecallBlock);
    ASSERT_GT(recorder->FindPlaybackStart(played, buffer, 0), 0u);
    host.calls.clear();
    RecordBlocks(*recorder, 2);  // blocks 4 and 5; the next is the played one's
    // The last write fills block 5, and block 0 after it belongs to the recording being played.
    // Its playback must be stopped before the new recording reports idle, as the list is compared
    // in order.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop playback", "idle 0"}));
}

TEST_F(RecallRecorderTest, TheIndexIsOnDiskAfterEveryBlockAndReadBackAtTheNextStart) {
    auto recorder = MakeRecorder(CRecallRecorder::kTelephone, 6);
    RecordBlocks(*recorder, 3);
    recorder->Begin();
    // No stop is marked, so recording 2 is still open when its first block, block 3, is written.
    recorder->AddAudio(InputBuffer(nextBuffer++), clock.Ticks(), {});

    // Without an orderly end the file already holds every block written
    // (once the saver thread has caught up).
    recorder->FlushIndex();
    CRecorderFileInfo onDisk;
    ASSERT_TRUE(onDisk.Load(recorder->IndexPath(), 6));
    EXPECT_EQ(onDisk.m_nWritePosition, 4);
    ASSERT_NE(onDisk.Find(2), nullptr);
    EXPECT_EQ(onDisk.Find(2)->m_nLastBlock, 3);

    recorder.reset();
    auto again = MakeRecorder(CRecallRecorder::kTelephone, 6);
    ASSERT_EQ(again->Index().Recordings().size(), 2u);
    const CRecordingInfo* first = again->FindRecording(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nSequence, 1);
    EXPECT_EQ(first->m_tStart, kRecallStart);
    EXPECT_EQ(first->m_nSamples, 3 * 110250);
    EXPECT_EQ(first->m_nSeconds, 30);
    EXPECT_EQ(first->m_nFirstBlock, 0);
    EXPECT_EQ(first->m_nLastBlock, 2);
    EXPECT_EQ(again->Index().m_nNextKey, 3);
    EXPECT_EQ(again->Index().m_owners[3], 2);
}

TEST_F(RecallRecorderTest, TheIndexFileHasItsFixedLayout) {
    const std::filesystem::path golden = std::filesystem::path(VEXL_TEST_DATA_DIR) / "TELREC.RCI";
    CRecorderFileInfo index;
    ASSERT_TRUE(index.Load(golden, 6));
    EXPECT_EQ(index.m_nWritePosition, 2);
    EXPECT_EQ(index.m_nNextKey, 4);
    // Runs across the ring's end through blocks 4, 5 and 0: 3 * 110250 = 330750 samples, or 30 s.
    const CRecordingInfo* wrapped = index.Find(2);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->m_nSequence, 1);
    EXPECT_EQ(wrapped->m_tStart, 1700000000);
    EXPECT_EQ(wrapped->m_nSeconds, 30);
    EXPECT_EQ(wrapped->m_nSamples, 330750);
    EXPECT_EQ(wrapped->m_nFirstBlock, 4);
    EXPECT_EQ(wrapped->m_nLastBlock, 0);

    ASSERT_TRUE(index.Save(dir / "saved.RCI"));
    std::vector<uint8_t> expected;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(ReadWholeFile(golden, expected));
    ASSERT_TRUE(ReadWholeFile(dir / "saved.RCI", saved));
    // Byte for byte, so a changed field order, width or padding fails here even if Load and Save
    // still agree with each other.
    EXPECT_EQ(saved, expected);
}

TEST_F(RecallRecorderTest, ADamagedIndexIsSetAsideAndTheRecorderStartsEmpty) {
    for (const char* name : {"count_past_end.RCI", "block_outside_ring.RCI", "owner_unknown.RCI"}) {
        CTempDir folder;
        std::filesystem::copy_file(std::filesystem::path(VEXL_TEST_DATA_DIR) / name, folder / "SELREC.RCI");
        ASSERT_TRUE(CRecallRecorder::CreateBlockFile(folder / "SELREC.REC", 6 * kRecallBlock));
        CLogCapture log;
        {
            CRecallRecorder recorder(CRecallRecorder::kSelect, folder.Path(), 6, host);
            EXPECT_TRUE(recorder.Index().Recordings().empty()) << name;
            EXPECT_EQ(recorder.Index().m_nNextKey, 1) << name;
            EXPECT_TRUE(std::filesystem::exists(folder / "SELREC.RCI.bad")) << name;
        }
        const auto lines = log.Take();
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find(".bad") != std::string::npos; }),
            1)
            << name;
    }
}

TEST_F(RecallRecorderTest, ExportWavWritesTheRecordingAcrossTheRingsEnd) {
    auto recorder = MakeRecorder(CRecallRecorder::kTelephone, 6);
    RecordBlocks(*recorder, 4);
    const int16_t key = RecordBlocks(*recorder, 3);  // blocks 4, 5 and 0
    ASSERT_TRUE(recorder->ExportWav(key, dir / "call.wav"));

    EXPECT_FALSE(std::filesystem::exists(dir / "call.wav.part"));
    const auto wav = ReadWav(dir / "call.wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_TRUE(IsRecorderFormat(*wav));
    ASSERT_EQ(wav->samples.size(), 3 * kRecallBlock / 2);
    // The step of 9999 gives 34 probes, at least eleven in each of the three blocks, so a
    // misplaced block shows without checking every sample. The recording began with input buffer
    // 4, hence the offset of 4 * 110250 frames.
    for (size_t i = 0; i < wav->samples.size(); i += 9999) {
        EXPECT_EQ(wav->samples[i], RightAt(static_cast<int64_t>(4 * kRecallBlock / 2 + i))) << i;
    }
    EXPECT_FALSE(recorder->ExportWav(99, dir / "none.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.wav"));
}

TEST_F(RecallRecorderTest, ACallRecordingStreamsItsBlocksToTheCallsWavFile) {
    host.callRecording = true;
    host.path = (dir / "call.wav").string();
    auto recorder = MakeRecorder(CRecallRecorder::kTelephone, 6);
    RecordBlocks(*recorder, 2);
    ASSERT_NE(recorder->WavWriter(), nullptr);
    recorder.reset();  // the writer writes what it holds as it stops

    const auto wav = ReadWav(dir / "call.wav");
    ASSERT_TRUE(wav.has_value());
    // Two blocks of 110250 samples; that count equals the number of bytes in one block.
    ASSERT_EQ(wav->samples.size(), kRecallBlock);
    EXPECT_EQ(wav->samples[0], RightAt(0));
    EXPECT_EQ(wav->samples.back(), RightAt(kRecallBlock - 1));
}

}  // namespace
