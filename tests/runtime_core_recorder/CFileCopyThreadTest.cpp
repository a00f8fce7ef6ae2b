/*
 * Drives the file copier against a temporary folder and checks both what is on disk and which
 * notifications it posts. StartCopy accepts a job with 1 or refuses it with 0, and repeated
 * CopyStep calls then move the data until the last one deletes the source and posts completion.
 * Most tests make the steps themselves, so they can look at the files or disturb them between two
 * steps. The last one leaves the stepping to CFileCopyThread.
 */
#include "runtime/core/recorder/CFileCopyThread.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "model/NotificationIds.h"
#include "platform/FileSystem.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTempDir.h"
#include "tests/support/WaitFor.h"

namespace {

// The form in which CRecordingServices notes a post: P, the notification id, a colon and the
// parameter, which is 0 for both outcomes.
const std::string kCopyDone = "P" + std::to_string(NotifyId::FileCopyComplete) + ":0";
const std::string kCopyError = "P" + std::to_string(NotifyId::FileCopyError) + ":0";

std::vector<uint8_t> CopyPattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        // i * 7 alone repeats every 256 bytes. The shifted part changes every 512, so a block
        // written at the wrong place differs: byte 0 is 0, while byte 512 is 0 ^ 1 = 1.
        bytes[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    }
    return bytes;
}

void WriteCopySource(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadCopied(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

class FileCopyTest : public ::testing::Test {
protected:
    CTempDir dir;
    CRecordingServices posted;
    // Keeps a pointer to posted, which therefore has to be declared before it.
    CFileCopyProcessHndlr copier{nullptr, &posted};
    std::filesystem::path source = dir / "call.wav";
    std::filesystem::path destination = dir / "server.wav";
};

TEST_F(FileCopyTest, MovesAFileInStepsOfTwoHundredThousandBytesThenDeletesTheSource) {
    const auto bytes = CopyPattern(450000);
    WriteCopySource(source, bytes);
    ASSERT_EQ(copier.StartCopy(destination, source), 1);

    // 450000 bytes take three steps: 200000, 200000 and 50000. Until the last one the source stays
    // and nothing is posted.
    for (uintmax_t expected : {200000u, 400000u}) {
        EXPECT_EQ(copier.CopyStep(), CFileCopyProcessHndlr::kStepRest);
        EXPECT_EQ(std::filesystem::file_size(destination), expected);
        EXPECT_TRUE(std::filesystem::exists(source));
        EXPECT_TRUE(posted.Calls().empty());
    }
    copier.CopyStep();

    EXPECT_EQ(ReadCopied(destination), bytes);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(posted.Calls(), std::vector<std::string>{kCopyDone});
    EXPECT_FALSE(copier.IsBusy());
    // A step with no job running answers with the idle rest and must not post completion a second
    // time.
    EXPECT_EQ(copier.CopyStep(), CFileCopyProcessHndlr::kIdleRest);
    EXPECT_EQ(posted.Calls().size(), 1u);
}

TEST_F(FileCopyTest, ASourceThatCannotBeCopiedIsReportedDoneSoTheNextFileFollows) {
    WriteCopySource(source, {});
    // An empty source and a missing one both count as done, not as errors, and no destination file
    // is created for them.
    EXPECT_EQ(copier.StartCopy(destination, source), 0);
    EXPECT_EQ(copier.StartCopy(destination, dir / "missing.wav"), 0);

    EXPECT_EQ(posted.Calls(), (std::vector<std::string>{kCopyDone, kCopyDone}));
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_FALSE(copier.IsBusy());
}

TEST_F(FileCopyTest, ADestinationThatCannotBeCreatedIsAnErrorAndKeepsTheSource) {
    WriteCopySource(source, CopyPattern(1000));
    // The parent folder does not exist, so the destination cannot be opened.
    EXPECT_EQ(copier.StartCopy(dir / "share-gone" / "server.wav", source), 0);
    // A destination that is the source itself must not delete it.
    EXPECT_EQ(copier.StartCopy(source, source), 0);

    EXPECT_EQ(posted.Calls(), (std::vector<std::string>{kCopyError, kCopyError}));
    EXPECT_EQ(ReadCopied(source), CopyPattern(1000));
}

TEST_F(FileCopyTest, ASecondStartDuringACopyChangesNothing) {
    const auto bytes = CopyPattern(250000);
    WriteCopySource(source, bytes);
    WriteCopySource(dir / "other.wav", CopyPattern(10));
    ASSERT_EQ(copier.StartCopy(destination, source), 1);
    copier.CopyStep();

    // Refused with 0 like a failed start, but without a notification: a post here would be taken
    // for the end of the copy still running.
    EXPECT_EQ(copier.StartCopy(dir / "other-server.wav", dir / "other.wav"), 0);
    EXPECT_TRUE(posted.Calls().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "other-server.wav"));
    copier.CopyStep();
    EXPECT_EQ(ReadCopied(destination), bytes);
    EXPECT_EQ(posted.Calls(), std::vector<std::string>{kCopyDone});
}

TEST_F(FileCopyTest, ASourceThatShrinksMidCopyIsAnErrorAndBothFilesStay) {
    WriteCopySource(source, CopyPattern(300000));
    ASSERT_EQ(copier.StartCopy(destination, source), 1);
    copier.CopyStep();
    // Cuts the source to exactly the 200000 bytes already copied, so the next step finds nothing
    // to read although 100000 bytes are still due.
    std::filesystem::resize_file(source, 200000);
    copier.CopyStep();

    EXPECT_EQ(posted.Calls(), std::vector<std::string>{kCopyError});
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_EQ(std::filesystem::file_size(destination), 200000u);
    EXPECT_FALSE(copier.IsBusy());
}

TEST_F(FileCopyTest, CancelLeavesBothFilesAsTheyAre) {
    WriteCopySource(source, CopyPattern(300000));
    ASSERT_EQ(copier.StartCopy(destination, source), 1);
    copier.CopyStep();
    // A cancelled copy posts neither completion nor error, and the partial destination is left for
    // the caller to deal with.
    copier.CancelCopy();

    EXPECT_FALSE(copier.IsBusy());
    EXPECT_EQ(copier.CopyStep(), CFileCopyProcessHndlr::kIdleRest);
    EXPECT_EQ(std::filesystem::file_size(source), 300000u);
    EXPECT_EQ(std::filesystem::file_size(destination), 200000u);
    EXPECT_TRUE(posted.Calls().empty());
}

TEST_F(FileCopyTest, TheThreadRunsTheCopyAndReportsItOnce) {
    const auto bytes = CopyPattern(1000);
    WriteCopySource(source, bytes);
    auto thread = MakeWorker<CFileCopyThread>(nullptr, &posted);
    ASSERT_TRUE(thread->CreateThread(CKelvoThread::kPriorityBelowNormal));
    // The worker is already running when the job is handed over from this thread, so it has to
    // pick the job up from its idle state.
    thread->ResumeThread();
    ASSERT_EQ(thread->Copier().StartCopy(destination, source), 1);

    ASSERT_TRUE(WaitFor([&] { return !posted.Calls().empty(); }));
    // Stopping first means the worker can no longer post or touch the files while the results are
    // checked.
    EXPECT_TRUE(thread->Stop());
    EXPECT_EQ(posted.Calls(), std::vector<std::string>{kCopyDone});
    EXPECT_EQ(ReadCopied(destination), bytes);
    EXPECT_FALSE(std::filesystem::exists(source));
}

}  // namespace
