#include "runtime/core/recorder/CIndexFileSaver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/FileSystem.h"
#include "runtime/core/recorder/CRecorderFileInfo.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CTempDir.h"

namespace {

CWorkerPtr<CIndexFileSaver> StartedSaver(const std::filesystem::path& path) {
    auto saver = MakeWorker<CIndexFileSaver>(path);
    EXPECT_TRUE(saver->CreateThread());
    saver->ResumeThread();
    return saver;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// An index with one recording over blocks 2 to 4 and its next key `key`.
std::unique_ptr<CRecorderFileInfo> SaverIndex(int16_t key) {
    auto index = std::make_unique<CRecorderFileInfo>();
    auto recording = std::make_unique<CRecordingInfo>();
    recording->m_nKey = 1;
    recording->m_nFirstBlock = 2;
    recording->m_nLastBlock = 4;
    recording->m_nSamples = 3 * 110250;
    recording->m_nSeconds = 30;
    index->Add(std::move(recording));
    index->m_owners[2] = index->m_owners[3] = index->m_owners[4] = 1;
    index->m_nWritePosition = 5;
    index->m_nNextKey = key;
    return index;
}

// The thread writes the very bytes the index's own save writes, through a
// temporary file renamed over the old one (nothing else is left in the
// folder).
TEST(IndexFileSaver, WritesTheSameBytesAsTheIndexsOwnSave) {
    CTempDir dir;
    const auto index = SaverIndex(2);
    ASSERT_TRUE(index->Save(dir / "own.RCI"));
    auto saver = StartedSaver(dir / "TELREC.RCI");
    saver->Queue(index->Image());
    saver->Flush();
    EXPECT_EQ(FileBytes(dir / "TELREC.RCI"), FileBytes(dir / "own.RCI"));
    CRecorderFileInfo back;
    ASSERT_TRUE(back.Load(dir / "TELREC.RCI", 6));
    EXPECT_EQ(back.m_nWritePosition, 5);
    EXPECT_EQ(back.m_owners[3], 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    EXPECT_EQ(saver->Failures(), 0);
}

// Images queued faster than the disk takes them: the file ends as the
// newest, also when the saver is stopped straight after the last queue
// (the recorder's own end): nothing queued is lost at a stop.
TEST(IndexFileSaver, TheNewestImageIsOnDiskAfterAStopRightAfterIt) {
    CTempDir dir;
    auto saver = StartedSaver(dir / "SELREC.RCI");
    for (int16_t key = 2; key <= 200; ++key) {
        saver->Queue(SaverIndex(key)->Image());
    }
    // The stop the recorder's end makes gives up after 6 s and leaves the
    // thread to finish; the file is looked at once the thread has ended,
    // however long a loaded disk keeps its last saves.
    ASSERT_TRUE(saver->Stop(std::chrono::seconds(60)));
    saver.reset();
    EXPECT_EQ(FileBytes(dir / "SELREC.RCI"), SaverIndex(200)->Image());
}

// The stop can come before a just-started thread has run at all (a loaded
// machine): what was queued is written all the same. Here the thread is
// never resumed, so the stop always finds it not yet running.
TEST(IndexFileSaver, AnImageQueuedBeforeTheThreadRanIsWrittenAtTheStop) {
    CTempDir dir;
    auto saver = MakeWorker<CIndexFileSaver>(dir / "SELREC.RCI");
    ASSERT_TRUE(saver->CreateThread());
    saver->Queue(SaverIndex(7)->Image());
    saver.reset();
    EXPECT_EQ(FileBytes(dir / "SELREC.RCI"), SaverIndex(7)->Image());
}

// A folder that cannot take the file: the save fails, is counted and
// logged, and a later image into a folder made since goes through.
TEST(IndexFileSaver, AFailedSaveIsLoggedAndTheNextImageStillGoes) {
    CTempDir dir;
    CLogCapture log;
    auto saver = StartedSaver(dir / "absent" / "TELREC.RCI");
    saver->Queue(SaverIndex(2)->Image());
    saver->Flush();
    EXPECT_EQ(saver->Failures(), 1);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not be saved"), std::string::npos) << lines[0];

    std::filesystem::create_directory(dir / "absent");
    saver->Queue(SaverIndex(3)->Image());
    saver->Flush();
    EXPECT_EQ(saver->Failures(), 1);
    EXPECT_EQ(FileBytes(dir / "absent" / "TELREC.RCI"), SaverIndex(3)->Image());
}

}  // namespace
