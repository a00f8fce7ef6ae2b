// Reads, sends, cancels, packets from the card and closes from several
// threads at once: every request is completed exactly once and every packet
// read is whole. Run under ThreadSanitizer as well.
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

// A packet made by PatternPacket: every byte but the length byte follows
// the seed in byte 0.
bool IsWholePacket(const std::vector<uint8_t>& packet) {
    // The size is checked first because TotalSize needs the length byte, which a shorter vector
    // would not have.
    if (packet.size() < CardPacket::kHeaderSize || CardPacket::TotalSize(packet) != packet.size()) {
        return false;
    }
    for (size_t i = 0; i < packet.size(); ++i) {
        // The length byte holds the real length and is left out of the pattern. The other bytes
        // count up from byte 0 modulo 256: with a seed of 250, byte 10 is 260 - 256 = 4.
        if (i != CardPacket::kLengthByte && packet[i] != static_cast<uint8_t>(packet[0] + i)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(CicDevStressTest, ReadsSendsAndCancelsFromSeveralThreads) {
    CCicDevHarness rig;
    std::atomic<bool> stop{false};
    std::atomic<int> packetsRead{0};
    std::atomic<int> badPackets{0};
    std::atomic<int> readsIssued{0};
    // Guards current and allReads while the threads run. After the joins allReads is used without
    // it.
    std::mutex currentLock;
    std::shared_ptr<CIoResult> current;
    std::vector<std::shared_ptr<CIoResult>> allReads;

    std::thread reader([&] {
        for (int i = 0; i < 1500; ++i) {
            // The reader waits for each read before it issues the next, so its reads do not meet
            // the busy refusal.
            auto read = rig.Read();
            readsIssued += 1;
            {
                std::lock_guard lock(currentLock);
                current = read;
                allReads.push_back(read);
            }
            // A read that does not end within ten seconds counts as 1000, which tells a hang from
            // a damaged packet in the failure message. The break still reaches the line that sets
            // stop, so the other threads end.
            if (!read->Wait(std::chrono::seconds(10))) {
                badPackets += 1000;
                break;
            }
            // Cancelled reads carry no packet, so they are left out of the check.
            if (read->m_status == STATUS_SUCCESS && read->m_nInformation > 0) {
                packetsRead += 1;
                if (!IsWholePacket(read->m_output)) {
                    badPackets += 1;
                }
            }
        }
        stop = true;
    });
    std::thread canceller([&] {
        std::mt19937 random(7);
        while (!stop) {
            std::shared_ptr<CIoResult> target;
            {
                std::lock_guard lock(currentLock);
                // The pointer is copied under the lock and used after it is released. The copy
                // keeps the result alive even if the reader has moved on, and the target may
                // already be complete, which is one of the races wanted here.
                target = current;
            }
            if (target != nullptr && random() % 3 == 0) {
                rig.Cancel(target);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
        }
    });
    std::thread sender([&] {
        uint8_t seed = 0;
        while (!stop) {
            // Lengths run from 7 to 206. The status is ignored because an overflow is normal while
            // the card has not yet taken the previous packet.
            rig.Send(PatternPacket(7 + seed % 200, seed));
            seed = static_cast<uint8_t>(seed + 1);
        }
    });
    std::thread injector([&] {
        std::mt19937 random(11);
        while (!stop) {
            // 7 plus 0 to 248 covers the lengths from 7 to 255.
            rig.m_farSide.Send(PatternPacket(7 + random() % 249, static_cast<uint8_t>(random())));
            if (random() % 4 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
            }
        }
    });
    std::thread drain([&] {
        while (!stop) {
            // The short timeout lets the loop notice stop even when nothing arrives.
            const auto packet = rig.m_farSide.Receive(std::chrono::milliseconds(10));
            if (packet.has_value() && !IsWholePacket(*packet)) {
                badPackets += 1;
            }
        }
    });

    // The reader is joined first because it sets the flag that ends the other loops.
    reader.join();
    canceller.join();
    sender.join();
    injector.join();
    drain.join();
    // Close ends a read that might still be pending, and the flush runs deferred work still
    // queued, so the counts below are final.
    rig.Close();
    rig.m_kernel.FlushQueuedDpcs();

    EXPECT_EQ(badPackets, 0);
    EXPECT_GT(packetsRead, 0);
    for (const auto& read : allReads) {
        EXPECT_EQ(read->Completions(), 1);
    }
    EXPECT_EQ(rig.m_kernel.DoubleCompletions(), 0u);
    // A request must have its cancel routine removed before it is completed; otherwise a late
    // cancel could act on a finished request.
    EXPECT_EQ(rig.m_kernel.CompletionsWithCancelRoutine(), 0u);
    EXPECT_EQ(rig.m_kernel.OutstandingRequests(), 0u);
}

TEST(CicDevStressTest, CloseRacesThePacketThatCompletesTheRead) {
    // The false argument leaves the device closed, so that the loop can open it in each round.
    CCicDevHarness rig(false);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(rig.Open(), STATUS_SUCCESS);
        auto read = rig.Read();
        // The packet and the close run at the same time and either may win, so the read may end
        // with success or as cancelled. The thread refers to the loop variable and is joined
        // within the same round.
        std::thread injector([&] { rig.m_farSide.Send(PatternPacket(12, static_cast<uint8_t>(i))); });
        rig.Close();
        injector.join();
        // The order matters: the sending thread has ended, then the card is idle, then the queued
        // work is flushed. After that no completion from this round can arrive late and be missed
        // by the count.
        ASSERT_TRUE(rig.m_card.WaitIdle());
        rig.m_kernel.FlushQueuedDpcs();
        ASSERT_EQ(read->Completions(), 1);
        EXPECT_TRUE(read->m_status == STATUS_SUCCESS || read->m_status == STATUS_CANCELLED);
    }
    EXPECT_EQ(rig.m_kernel.DoubleCompletions(), 0u);
    EXPECT_EQ(rig.m_kernel.CompletionsWithCancelRoutine(), 0u);
}
