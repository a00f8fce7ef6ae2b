/*
 * Feeds numbered blocks to a writer that queues audio and turns it into WAV files, then reads the
 * files back to see which blocks arrived and in what order. Most tests run no thread: they call
 * QueueBlock and Step themselves and move the clock by hand, which fixes what is written between
 * two checks. The sink comes from a factory, so tests can swap the real file for one that fills up
 * or one that counts. The last two tests create the worker thread and check that a stop writes the
 * queue first.
 */
#include "runtime/core/recorder/CWaveFileThd.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "runtime/core/recorder/CWaveFileWriter.h"
#include "tests/runtime_core_recorder/WavReadBack.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/WaitFor.h"

namespace {

constexpr size_t kWaveBlock = CWaveFileThd::kBlockBytes;

std::string ReadWaveLog(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the blocks' samples in order, so one comparison with a file catches a lost, doubled,
// swapped or cut block.
std::vector<int16_t> MarkedRun(std::initializer_list<int> blocks) {
    std::vector<int16_t> samples;
    for (int block : blocks) {
        const auto part = MarkedSamples(block, kWaveBlock);
        samples.insert(samples.end(), part.begin(), part.end());
    }
    return samples;
}

// Writes into a real file but takes only `budget` bytes in all, as a disk
// that fills up would.
class CFullDiskSink : public CWaveSink {
public:
    CFullDiskSink(std::unique_ptr<CWaveSink> file, size_t budget)
        : m_file(std::move(file)), m_budget(budget) {}
    size_t Append(std::span<const uint8_t> bytes) override {
        // A block that does not fit is taken in part: with 1000 bytes left, 1000 go to the file
        // and 1000 is returned. The short count tells the writer that the disk is full.
        const size_t take = std::min(bytes.size(), m_budget);
        m_budget -= take;
        return m_file->Append(bytes.first(take));
    }
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
        // Not charged to the budget, as rewriting bytes already in the file takes no new space.
        return m_file->WriteAt(offset, bytes);
    }
    bool Truncate(uint64_t size) override { return m_file->Truncate(size); }
    bool Sync() override { return m_file->Sync(); }

private:
    std::unique_ptr<CWaveSink> m_file;
    size_t m_budget;
};

// Keeps the header and counts the audio, for files too big to keep.
struct SCountedWave {
    std::array<uint8_t, CWaveFileWriter::kHeaderBytes> header{};
    uint64_t length = 0;
    uint32_t U32At(size_t offset) const {
        // Little-endian, as sizes in a WAV header are. The top byte is made unsigned first, since
        // shifting 128 or more up by 24 would not fit an int.
        return header[offset] | (header[offset + 1] << 8) | (header[offset + 2] << 16) |
               (static_cast<uint32_t>(header[offset + 3]) << 24);
    }
};

class CCountingSink : public CWaveSink {
public:
    explicit CCountingSink(SCountedWave& wave) : m_wave(wave) {}
    size_t Append(std::span<const uint8_t> bytes) override {
        // Comes before the length grows, so the bytes land at the old end. WriteAt keeps those
        // that fall in the header, drops the audio and leaves the length alone, so later header
        // updates are not counted as growth.
        WriteAt(m_wave.length, bytes);
        m_wave.length += bytes.size();
        return bytes.size();
    }
    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
        for (size_t i = 0; i < bytes.size() && offset + i < m_wave.header.size(); ++i) {
            m_wave.header[offset + i] = bytes[i];
        }
        return true;
    }
    bool Truncate(uint64_t size) override {
        m_wave.length = size;
        return true;
    }
    bool Sync() override { return true; }

private:
    // A reference, because the writer owns the sink while the test reads the counts. The
    // SCountedWave must outlive the sink.
    SCountedWave& m_wave;
};

class WaveFileThdTest : public ::testing::Test {
protected:
    CTempDir dir;
    CClockGuard clock{1000, 1'700'000'000};
    std::filesystem::path log = dir / "recordings" / "WaveFileErrors.txt";

    void QueueMarked(CWaveFileThd& writer, int block, const std::filesystem::path& path) {
        const auto bytes = MarkedBlock(block, kWaveBlock);
        writer.QueueBlock(bytes, path.string());
    }
};

TEST_F(WaveFileThdTest, ConsecutiveCallsGiveTwoWholeFilesAndAnIdleFileClosesAfterTwentySeconds) {
    CWaveFileThd writer(CreateWaveFileSink, log);
    QueueMarked(writer, 1, dir / "a.wav");
    QueueMarked(writer, 2, dir / "a.wav");
    EXPECT_TRUE(writer.Step());
    EXPECT_TRUE(writer.Step());
    QueueMarked(writer, 3, dir / "b.wav");
    EXPECT_TRUE(writer.Step());  // the first file is closed as the second opens

    const auto first = ReadWav(dir / "a.wav");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(IsRecorderFormat(*first));
    EXPECT_EQ(first->samples, MarkedRun({1, 2}));
    EXPECT_EQ(std::filesystem::file_size(dir / "a.wav"), CWaveFileWriter::kHeaderBytes + 2 * kWaveBlock);

    clock.AdvanceTicks(CWaveFileThd::kCloseAfterMs);
    EXPECT_FALSE(writer.Step());
    // At exactly kCloseAfterMs the file is still open; it takes a step beyond that to close it.
    EXPECT_TRUE(writer.IsFileOpen());
    clock.AdvanceTicks(200);  // the next poll
    EXPECT_FALSE(writer.Step());
    EXPECT_FALSE(writer.IsFileOpen());
    const auto second = ReadWav(dir / "b.wav");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->samples, MarkedRun({3}));
    EXPECT_FALSE(writer.HasError());
    EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(WaveFileThdTest, ChunkSizesAreCurrentAfterEveryBlockSoAKilledProgramLeavesReadableFiles) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No threads here: the child drives the writer's steps itself.
        CWaveFileThd writer(CreateWaveFileSink, log);
        // Opening open.wav closes done.wav, so the child dies with one file closed and one still
        // open.
        QueueMarked(writer, 1, dir / "done.wav");
        QueueMarked(writer, 2, dir / "done.wav");
        QueueMarked(writer, 3, dir / "open.wav");
        QueueMarked(writer, 4, dir / "open.wav");
        while (writer.Step()) {
        }
        const char byte = 1;
        (void)!write(ready[1], &byte, 1);
        // Waits for the kill without leaving this scope, so the writer's destructor does not run
        // and cannot finish open.wav.
        pause();
        // Keeps the child from returning into gtest and running on as a second copy of the test
        // program.
        _exit(0);
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early. Left
    // open, it would wait for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto done = ReadWav(dir / "done.wav");
    const auto open = ReadWav(dir / "open.wav");
    ASSERT_TRUE(done.has_value());
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(done->samples, MarkedRun({1, 2}));
    EXPECT_EQ(open->samples, MarkedRun({3, 4}));
}

TEST_F(WaveFileThdTest, AFullDiskKeepsTheFileToItsLastWholeBlockAndStopsTheRecorderQueueing) {
    CWaveFileThd writer(
        [](const std::filesystem::path& path) -> std::unique_ptr<CWaveSink> {
            // Room for the header, two blocks and 1000 bytes more, so the disk fills in the middle
            // of the third block. Those 1000 bytes must be cut off again.
            return std::make_unique<CFullDiskSink>(CreateWaveFileSink(path),
                                                   CWaveFileWriter::kHeaderBytes + 2 * kWaveBlock + 1000);
        },
        log);
    for (int block = 1; block <= 3; ++block) {
        QueueMarked(writer, block, dir / "call.wav");
    }
    while (writer.Step()) {
    }

    EXPECT_TRUE(writer.HasError());
    EXPECT_FALSE(writer.IsFileOpen());
    const auto wav = ReadWav(dir / "call.wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->samples, MarkedRun({1, 2}));
    EXPECT_EQ(std::filesystem::file_size(dir / "call.wav"), CWaveFileWriter::kHeaderBytes + 2 * kWaveBlock);
    // The message ends in a line feed, so an empty line follows it.
    EXPECT_NE(ReadWaveLog(log).find(" -- Error writing to wave file in DoWriteWaveFile()\n\n"),
              std::string::npos);
}

TEST_F(WaveFileThdTest, AFileThatCannotBeCreatedIsLoggedWithItsTimeAndSetsTheError) {
    CWaveFileThd writer(CreateWaveFileSink, log);
    QueueMarked(writer, 1, dir / "no-such-share" / "call.wav");
    EXPECT_TRUE(writer.Step());

    EXPECT_TRUE(writer.HasError());
    const CTime now = CTime::GetCurrentTime();
    // The numbers have no leading zeros, so minute 5 is written as 5, not 05. Taking the time
    // after the step works because the fixture's clock stands still.
    const std::string expected = std::to_string(now.GetMonth()) + "/" + std::to_string(now.GetDay()) + "/" +
                                 std::to_string(now.GetYear()) + " " + std::to_string(now.GetHour()) + ":" +
                                 std::to_string(now.GetMinute()) + ":" + std::to_string(now.GetSecond()) +
                                 " -- mmioOpen failed in DoSetupWaveFile()\n";
    EXPECT_EQ(ReadWaveLog(log), expected);
}

TEST_F(WaveFileThdTest, AWriterFiveBlocksBehindDropsTheOldestBlocksOnly) {
    CWaveFileThd writer(CreateWaveFileSink, log);
    // Seven blocks are queued with no step in between. The queue keeps five, so 0 and 1 are lost
    // and 2 to 6 are written.
    for (int block = 0; block < 7; ++block) {
        QueueMarked(writer, block, dir / "call.wav");
    }
    int taken = 0;
    while (writer.Step()) {
        ++taken;
    }
    writer.CloseFile();

    EXPECT_EQ(taken, 5);
    const auto wav = ReadWav(dir / "call.wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->samples, MarkedRun({2, 3, 4, 5, 6}));
    EXPECT_NE(ReadWaveLog(log).find("2 block(s) of audio dropped"), std::string::npos);
}

TEST_F(WaveFileThdTest, AFileStopsGrowingPastTheCapAndStillGetsCorrectSizes) {
    SCountedWave counted;
    CWaveFileThd writer(
        [&](const std::filesystem::path&) { return std::make_unique<CCountingSink>(counted); }, log);
    // 1061 blocks stay under the cap, the 1062nd goes over it, the 1063rd is
    // not written.
    const std::vector<uint8_t> block(kWaveBlock, 0x11);
    for (int i = 0; i < 1063; ++i) {
        writer.QueueBlock(block, "big.wav");
        // A step after each block keeps the queue short; with more than five waiting, blocks would
        // be dropped before the cap is reached.
        writer.Step();
    }
    writer.CloseFile();

    // The block that crosses the cap is still written whole, so the total is 1062 blocks and not
    // 1061.
    const uint64_t data = 1062ULL * kWaveBlock;
    EXPECT_EQ(counted.length, CWaveFileWriter::kHeaderBytes + data);
    EXPECT_EQ(counted.U32At(42), data);
    // The size at offset 4 leaves out the file's first 8 bytes. The data size at 42 ends the
    // header at 46, so 46 - 8 = 38 is added to the audio.
    EXPECT_EQ(counted.U32At(4), data + 38);
    EXPECT_FALSE(writer.HasError());
}

TEST_F(WaveFileThdTest, TheRunningThreadWritesWhatWasQueuedBeforeItStops) {
    SetTickSource(nullptr);
    auto writer = MakeWorker<CWaveFileThd>(CreateWaveFileSink, log);
    ASSERT_TRUE(writer->CreateThread());
    writer->ResumeThread();
    QueueMarked(*writer, 1, dir / "call.wav");
    // Once the file exists the thread is known to be running, so the stop meets a live thread that
    // may still have the second block to write.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "call.wav"); }));
    QueueMarked(*writer, 2, dir / "call.wav");
    ASSERT_TRUE(writer->Stop());

    const auto wav = ReadWav(dir / "call.wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->samples, MarkedRun({1, 2}));
}

// A stop that comes before a just-started thread has run at all (a loaded
// machine) still writes what was queued. The thread is never resumed here,
// so the stop always finds it not yet running.
TEST_F(WaveFileThdTest, AThreadStoppedBeforeItRanStillWritesWhatWasQueued) {
    SetTickSource(nullptr);
    auto writer = MakeWorker<CWaveFileThd>(CreateWaveFileSink, log);
    ASSERT_TRUE(writer->CreateThread());
    QueueMarked(*writer, 1, dir / "call.wav");
    // Two blocks, so the stop has to go on past the first one until the queue is empty.
    QueueMarked(*writer, 2, dir / "call.wav");
    ASSERT_TRUE(writer->Stop());

    const auto wav = ReadWav(dir / "call.wav");
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->samples, MarkedRun({1, 2}));
}

}  // namespace
