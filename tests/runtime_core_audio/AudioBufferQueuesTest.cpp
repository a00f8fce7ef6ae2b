#include "runtime/core/audio/CAudioBufferQueues.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<int16_t> QueuesTestRamp(int16_t first, size_t count) {
    std::vector<int16_t> ramp(count);
    std::iota(ramp.begin(), ramp.end(), first);
    return ramp;
}

// The card asks for runs of its own length, which never line up with the
// owner's buffers: the buffers play in order, each is done once, at the run
// that plays its last sample, and the card hears silence after them.
TEST(AudioOutputQueueTest, PlaysBuffersAcrossTheCardsRunsThenSilence) {
    CAudioOutputQueue queue;
    queue.Push(QueuesTestRamp(1, 5));
    queue.Push(QueuesTestRamp(101, 4));
    std::vector<int16_t> heard;
    std::vector<int> done;
    for (int run = 0; run < 4; ++run) {
        std::vector<int16_t> out(3, -1);
        done.push_back(queue.Pull(out));
        heard.insert(heard.end(), out.begin(), out.end());
    }
    EXPECT_EQ(heard, (std::vector<int16_t>{1, 2, 3, 4, 5, 101, 102, 103, 104, 0, 0, 0}));
    EXPECT_EQ(done, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(queue.Queued(), 0U);
}

// A run that covers several whole buffers finishes them all; a reset drops
// the rest, each counted so the owner hears of every buffer it queued.
TEST(AudioOutputQueueTest, OneRunFinishesSeveralBuffersAndClearCountsTheRest) {
    CAudioOutputQueue queue;
    for (int i = 0; i < 5; ++i) {
        queue.Push(QueuesTestRamp(static_cast<int16_t>(i * 10), 2));
    }
    std::vector<int16_t> out(5);
    EXPECT_EQ(queue.Pull(out), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 1, 10, 11, 20}));
    EXPECT_EQ(queue.Clear(), 3);
    EXPECT_EQ(queue.Pull(out), 0);
    EXPECT_EQ(out, std::vector<int16_t>(5, 0));
}

// Input fills the owner's buffers in the order they were added; the owner
// may read as far as Filled() says; what the card hears with no buffer to
// fill is lost rather than written anywhere.
TEST(AudioInputQueueTest, FillsBuffersInTurnAndLosesWhatHasNowhereToGo) {
    CAudioInputQueue queue;
    std::vector<int16_t> first(4, -1);
    std::vector<int16_t> second(4, -1);
    queue.Add(first);
    queue.Add(second);
    EXPECT_EQ(queue.Push(QueuesTestRamp(1, 3)), 0);
    EXPECT_EQ(queue.Filled(), 3U);
    EXPECT_EQ(queue.Push(QueuesTestRamp(4, 6)), 2);
    EXPECT_EQ(first, (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(second, (std::vector<int16_t>{5, 6, 7, 8}));
    EXPECT_EQ(queue.Filled(), 0U);
    EXPECT_EQ(queue.Queued(), 0U);
    EXPECT_EQ(queue.Push(QueuesTestRamp(50, 4)), 0);

    queue.Add(first);
    EXPECT_EQ(queue.Push(QueuesTestRamp(20, 2)), 0);
    queue.Clear();
    EXPECT_EQ(queue.Filled(), 0U);
    EXPECT_EQ(queue.Push(QueuesTestRamp(30, 8)), 0);
    EXPECT_EQ(first, (std::vector<int16_t>{20, 21, 3, 4}));
}

}  // namespace
