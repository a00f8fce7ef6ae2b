/*
 * Checks the records that hold a card's input, relay and voter bytes, each tied by Reset to the
 * card whose lock guards it. The tests first pin the values a reset leaves and what the bit
 * setters return, then prove from a second thread that access waits for the owner's lock and that
 * a repeated reset may run beside a reader. The voter tests derive an input's state from one bit
 * in each of five bytes, and carry those bytes through Save and Restore.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>

#include "model/cards/CRtCardDef.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CLocalIoState.h"
#include "runtime/core/cards/CVoterState.h"

namespace {

class CardRecordsTest : public ::testing::Test {
protected:
    // Declared in the fixture so that it outlives the records in the test bodies, which keep a
    // pointer to it and take its lock.
    CRtCardDef m_owner;
};

}  // namespace

TEST_F(CardRecordsTest, AuxIoResetAndRelayBits) {
    CAuxIoState aux;
    // Both values are set away from their reset values first, so the checks after Reset show that
    // it overwrites them and does not merely leave fresh defaults.
    aux.SetInputs(0);
    aux.SetRelays(0xF0);
    aux.Reset(&m_owner);
    EXPECT_EQ(aux.GetOwner(), &m_owner);
    EXPECT_EQ(aux.GetInputs(), 0x3F);
    EXPECT_EQ(aux.GetRelays(), 0x00);
    // The bit calls return the relay value after the change: 0x05 sets bits 0 and 2, and clearing
    // bit 0 leaves 0x04.
    EXPECT_EQ(aux.SetRelayBits(0x05), 0x05);
    EXPECT_EQ(aux.ClearRelayBits(0x01), 0x04);
    EXPECT_EQ(aux.GetRelays(), 0x04);
    aux.SetInputs(0x2A);
    EXPECT_EQ(aux.GetInputs(), 0x2A);
}

TEST_F(CardRecordsTest, LocalIoResetAndRelayBits) {
    CLocalIoState local;
    local.Reset(&m_owner);
    EXPECT_EQ(local.GetInputs(), 0x0FFF);
    EXPECT_EQ(local.GetRelays(), 0);
    // Bits 15, 14 and 0 show that the relay value is 16 bits wide; clearing 0x8000 leaves 0x4001.
    EXPECT_EQ(local.SetRelayBits(0xC001), 0xC001);
    EXPECT_EQ(local.ClearRelayBits(0x8000), 0x4001);
    local.SetInputs(0x0FFE);
    EXPECT_EQ(local.GetInputs(), 0x0FFE);
}

TEST_F(CardRecordsTest, RecordsWaitForTheirOwnersLock) {
    CAuxIoState aux;
    aux.Reset(&m_owner);
    CLocalIoState local;
    local.Reset(&m_owner);
    CVoterState voter;
    voter.Reset(&m_owner);
    const std::function<void()> accesses[] = {
        [&] { aux.SetRelayBits(1); },
        [&] { local.SetInputs(1); },
        [&] { voter.SetVoterControl(1, 2); },
        [&] { (void)voter.GetInputState(0); },
    };
    for (const auto& access : accesses) {
        m_owner.Lock();
        // The access needs a real second thread. A deferred task would not start, and wait_for
        // would report deferred instead of timeout.
        auto done = std::async(std::launch::async, access);
        // A fatal assertion must not be used here: it would return with the lock still held, and
        // the future's destructor would then wait for a task that cannot finish.
        EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        m_owner.Unlock();
        EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
}

// A card reset (after it was lost, say) while another thread reads the
// records: every reset binds the same owner again, which must not write the
// owner pointer that the reader follows to the lock (a data race the thread
// sanitizer reports).
TEST_F(CardRecordsTest, ResetWhileAnotherThreadReads) {
    CAuxIoState aux;
    aux.Reset(&m_owner);
    CVoterState voter;
    voter.Reset(&m_owner);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            (void)aux.GetInputs();
            (void)voter.GetInputState(0);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        aux.Reset(&m_owner);
        voter.Reset(&m_owner);
    }
    // Must come before the join, since the reader loops until it sees the flag.
    stop = true;
    reader.join();
    EXPECT_EQ(aux.GetOwner(), &m_owner);
    EXPECT_EQ(voter.GetOwner(), &m_owner);
}

TEST_F(CardRecordsTest, VoterInputStates) {
    CVoterState voter;
    voter.Reset(&m_owner);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(voter.GetInputState(i), 0) << i;
    }
    // Third status byte 0: every input reads 3, except a disabled one.
    voter.SetInputStatus(0xFF, 0xFF, 0x00);
    // 0x04 is bit 2 of the first control byte, which disables input 2 and leaves the other seven
    // at 3.
    voter.SetVoterControl(0x04, 0x00);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(voter.GetInputState(i), i == 2 ? 5 : 3) << i;
    }

    struct Case {
        uint8_t status[3];
        uint8_t control[2];
        int state;
    };
    // The cases all read input 0, so only bit 0 of each byte matters. Status bits count when
    // clear, control bits when set. Disabled (5) comes before the third status bit (3); selection
    // turns 0 or 1 into 4 but leaves 2 and 3 alone.
    const Case cases[] = {
        {{0xFE, 0xFF, 0xFF}, {0, 0}, 1},  // first byte's bit clear
        {{0xFF, 0xFE, 0xFF}, {0, 0}, 2},  // second
        {{0xFE, 0xFE, 0xFE}, {0, 0}, 3},  // the third wins over the others
        {{0xFE, 0xFE, 0xFF}, {0, 0}, 1},  // the first wins over the second
        {{0xFF, 0xFF, 0xFF}, {0, 1}, 4},  // selected, idle
        {{0xFE, 0xFF, 0xFF}, {0, 1}, 4},  // selected, status 1
        {{0xFF, 0xFE, 0xFF}, {0, 1}, 2},  // selected keeps 2
        {{0xFF, 0xFF, 0xFE}, {0, 1}, 3},  // selected keeps 3
        {{0xFF, 0xFF, 0xFE}, {1, 1}, 5},  // disabled wins
    };
    for (const auto& c : cases) {
        voter.SetInputStatus(c.status[0], c.status[1], c.status[2]);
        voter.SetVoterControl(c.control[0], c.control[1]);
        EXPECT_EQ(voter.GetInputState(0), c.state)
            << int(c.status[0]) << "," << int(c.status[1]) << "," << int(c.status[2]) << " / "
            << int(c.control[0]) << "," << int(c.control[1]);
    }

    // An input beyond 7 has no bit: all bits read clear.
    voter.SetInputStatus(0xFF, 0xFF, 0xFF);
    voter.SetVoterControl(0xFF, 0xFF);
    // With these bytes inputs 0 to 7 would read 5. Outside that range the disable bit reads clear,
    // so 5 is ruled out, and the third status bit reads clear too, which gives 3.
    EXPECT_EQ(voter.GetInputState(8), 3);
    EXPECT_EQ(voter.GetInputState(-1), 3);
}

TEST_F(CardRecordsTest, VoterSaveRestoreAndReset) {
    CVoterState voter;
    uint8_t s[3] = {};
    // Starts at 9 so that the zeros checked below must have been written by the call. The record
    // has no owner yet and still has to give its default bytes.
    uint8_t c[2] = {9, 9};
    voter.GetInputStatus(s[0], s[1], s[2]);
    voter.GetVoterControl(c[0], c[1]);
    EXPECT_EQ(s[0] & s[1] & s[2], 0xFF);
    EXPECT_EQ(c[0] | c[1], 0);

    voter.Reset(&m_owner);
    voter.SetInputStatus(1, 2, 3);
    voter.SetVoterControl(4, 5);
    std::array<uint8_t, CVoterState::kPackedSize> packed{};
    voter.Save(packed);
    // The packed order is the three status bytes, then the two control bytes; saved data depends
    // on it.
    EXPECT_EQ(packed, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));

    CVoterState other;
    other.Reset(&m_owner);
    other.Restore(packed);
    other.GetInputStatus(s[0], s[1], s[2]);
    other.GetVoterControl(c[0], c[1]);
    EXPECT_EQ((std::array<uint8_t, 5>{s[0], s[1], s[2], c[0], c[1]}), packed);

    // A reset after a restore drops the restored bytes and returns to status 0xFF and control 0.
    other.Reset(&m_owner);
    other.Save(packed);
    EXPECT_EQ(packed, (std::array<uint8_t, 5>{0xFF, 0xFF, 0xFF, 0, 0}));
}
