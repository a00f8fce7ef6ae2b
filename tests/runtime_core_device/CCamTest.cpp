// The USB audio module device on a fake USB transport.
#include "platform/CardPacket.h"
#include "runtime/core/device/CCam.h"
#include "runtime/core/device/CLibUsbTransport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A module whose IN pipe answers with what the test queued (or times out
// after the slice, or fails on demand) and whose OUT pipe records writes.
class CFakeUsb final : public ICamUsbTransport {
public:
    // What the test and the fake share. A reader thread may be inside BulkIn while the test
    // changes it, so access during a pending read goes through m_lock; m_signal wakes a read that
    // waits for m_in to fill.
    struct CState {
        std::mutex m_lock;
        std::condition_variable m_signal;
        bool m_bOpenSucceeds = true;
        bool m_bFailReads = false;
        std::deque<std::vector<uint8_t>> m_in;
        // Endpoint and bytes of each write, in call order.
        std::vector<std::pair<uint8_t, std::vector<uint8_t>>> m_out;
        int m_nReads = 0;
        bool m_bClosed = false;
    };

    // The device owns the transport, so the test keeps its own reference to the state and can
    // still feed and inspect it afterwards.
    explicit CFakeUsb(std::shared_ptr<CState> state) : m_state(std::move(state)) {}

    bool Open(const CCamUsbSettings&) override {
        std::lock_guard lock(m_state->m_lock);
        return m_state->m_bOpenSucceeds;
    }
    void Close() override {
        std::lock_guard lock(m_state->m_lock);
        m_state->m_bClosed = true;
    }
    EUsbTransfer BulkIn(uint8_t, uint8_t* buffer, int length, unsigned timeoutMs, int* transferred) override {
        std::unique_lock lock(m_state->m_lock);
        // Counted before the outcome is decided, so failed and timed-out reads count too; tests
        // use the number to see whether the pipe was touched.
        m_state->m_nReads += 1;
        *transferred = 0;
        if (m_state->m_bFailReads) {
            return EUsbTransfer::error;
        }
        // The wait releases m_lock, which lets BulkOut, Close and Deliver run while a read is
        // pending. A packet already queued is taken without waiting.
        if (!m_state->m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [&] { return !m_state->m_in.empty(); })) {
            return EUsbTransfer::timeout;
        }
        // One transfer takes one queued packet. If it is longer than the caller's buffer, only the
        // first length bytes are copied and the rest goes with it.
        const std::vector<uint8_t> packet = std::move(m_state->m_in.front());
        m_state->m_in.pop_front();
        *transferred = std::min<int>(length, static_cast<int>(packet.size()));
        std::copy(packet.begin(), packet.begin() + *transferred, buffer);
        return EUsbTransfer::done;
    }
    EUsbTransfer BulkOut(uint8_t endpoint, const uint8_t* buffer, int length, unsigned,
                         int* transferred) override {
        std::lock_guard lock(m_state->m_lock);
        m_state->m_out.emplace_back(endpoint, std::vector<uint8_t>(buffer, buffer + length));
        *transferred = length;
        return EUsbTransfer::done;
    }

private:
    std::shared_ptr<CState> m_state;
};

class CCamTest : public ::testing::Test {
protected:
    CCamTest() : m_state(std::make_shared<CFakeUsb::CState>()) {
        m_settings.m_nVendorId = 0x1234;
        m_settings.m_nProductId = 0x5678;
        // IN and OUT differ, so a write recorded with the wrong endpoint shows up in the packet
        // test.
        m_settings.m_nInEndpoint = 0x82;
        m_settings.m_nOutEndpoint = 0x03;
        m_cam = std::make_unique<CCam>(std::make_unique<CFakeUsb>(m_state), m_settings);
    }

    // A read without time limit on another thread, once it waits on the IN pipe.
    std::future<int> StartEndlessRead() {
        // The future's destructor waits for this thread, so a test must end the read with Deliver
        // or Close, or it hangs.
        auto reader = std::async(std::launch::async, [this] {
            CardPacket::Buffer buffer{};
            return m_cam->ReadPacket(buffer.data(), CCICard::kInfinite);
        });
        std::unique_lock lock(m_state->m_lock);
        // BulkIn raises the count under the same lock and, with nothing queued, gives the lock up
        // only by waiting. A count above zero seen here therefore means the reader has reached its
        // wait. The lock is dropped between looks so that BulkIn can get in.
        while (m_state->m_nReads == 0) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
        return reader;
    }

    void Deliver(std::vector<uint8_t> packet) {
        std::lock_guard lock(m_state->m_lock);
        m_state->m_in.push_back(std::move(packet));
        m_state->m_signal.notify_all();
    }

    std::shared_ptr<CFakeUsb::CState> m_state;
    CCamUsbSettings m_settings;
    std::unique_ptr<CCam> m_cam;
};

}  // namespace

TEST_F(CCamTest, OpensBothPipesAndIsACam) {
    EXPECT_EQ(m_cam->IsOpen(), 0);
    EXPECT_EQ(m_cam->IsCam(), 1);
    EXPECT_TRUE(m_cam->IsKindOf(RUNTIME_CLASS(CCICard)));
    ASSERT_EQ(m_cam->Open(), 1);
    EXPECT_EQ(m_cam->IsOpen(), 1);
    EXPECT_EQ(m_cam->Close(), 1);
    EXPECT_EQ(m_cam->IsOpen(), 0);
    EXPECT_TRUE(m_state->m_bClosed);

    // After a successful open and close, a transport that refuses must leave the device closed
    // again, not in its earlier open state.
    m_state->m_bOpenSucceeds = false;
    EXPECT_EQ(m_cam->Open(), 0);
    EXPECT_EQ(m_cam->IsOpen(), 0);
}

// The length byte counts only the data behind the seven leading bytes: 20 gives 20 + 7 = 27 bytes
// on the pipe, although the buffer holds more. The rising byte values make a shifted or shortened
// write visible.
TEST_F(CCamTest, PacketIsWrittenAsByte6Plus7BytesToTheOutPipe) {
    CardPacket::Buffer packet{};
    for (size_t i = 0; i < packet.size(); ++i) {
        packet[i] = static_cast<uint8_t>(i);
    }
    packet[CardPacket::kLengthByte] = 20;
    EXPECT_EQ(m_cam->SendPacket(packet.data(), 100), 0);  // not open
    ASSERT_EQ(m_cam->Open(), 1);
    EXPECT_EQ(m_cam->SendPacket(packet.data(), 100), 1);
    ASSERT_EQ(m_state->m_out.size(), 1u);
    EXPECT_EQ(m_state->m_out[0].first, 0x03);
    EXPECT_EQ(m_state->m_out[0].second, std::vector<uint8_t>(packet.begin(), packet.begin() + 27));

    // 249 + 7 = 256 bytes. The refusal must come before the transport is called, so the one
    // earlier write stays the only one recorded.
    packet[CardPacket::kLengthByte] = 249;  // would be longer than a packet can be
    EXPECT_EQ(m_cam->SendPacket(packet.data(), 100), 0);
    EXPECT_EQ(m_state->m_out.size(), 1u);
}

TEST_F(CCamTest, ReadsOnePacketPerTransfer) {
    ASSERT_EQ(m_cam->Open(), 1);
    // Nine bytes: the length byte 0x02 stands for the two data bytes 0xAA and 0xBB.
    const std::vector<uint8_t> packet = {0xFF, 0xFE, 0x00, 0x05, 0x80, 0x00, 0x02, 0xAA, 0xBB};
    Deliver(packet);
    CardPacket::Buffer buffer{};
    EXPECT_EQ(m_cam->ReadPacket(buffer.data(), CCICard::kInfinite), 1);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), buffer.begin()));
    EXPECT_EQ(m_cam->IsDisconnected(), 0);
}

// Losing the module is lasting: one read that fails, or that gets nothing within its 30 ms, sets
// IsDisconnected, and a pipe that works again does not undo it.
TEST_F(CCamTest, OneFailedOrTimedOutReadLosesTheModule) {
    struct Case {
        const char* m_pszName;
        bool m_bFail;
        uint32_t m_nWait;
    };
    for (const Case& c : {Case{"failed", true, CCICard::kInfinite}, Case{"timed out", false, 30}}) {
        SCOPED_TRACE(c.m_pszName);
        // Each case needs its own device and state, because a lost module would carry over into
        // the next case.
        auto state = std::make_shared<CFakeUsb::CState>();
        state->m_bFailReads = c.m_bFail;
        CCam cam(std::make_unique<CFakeUsb>(state), m_settings);
        ASSERT_EQ(cam.Open(), 1);
        CardPacket::Buffer buffer{};
        EXPECT_EQ(cam.ReadPacket(buffer.data(), c.m_nWait), 0);
        EXPECT_EQ(cam.IsDisconnected(), 1);

        // Later reads return at once without touching the pipe.
        const int readsBefore = state->m_nReads;
        {
            // The pipe is made good again and holds a complete packet with no data bytes. A read
            // that still returns 0 can then only come from the remembered loss.
            std::lock_guard lock(state->m_lock);
            state->m_bFailReads = false;
            state->m_in.push_back({1, 2, 3, 4, 5, 6, 0});
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(cam.ReadPacket(buffer.data(), CCICard::kInfinite), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
        EXPECT_EQ(state->m_nReads, readsBefore);
        EXPECT_EQ(cam.IsDisconnected(), 1);
    }
}

// Reading and writing must not exclude each other. If SendPacket had to wait for the pending read,
// it would not finish here, since nothing is delivered until after the write.
TEST_F(CCamTest, WriteDoesNotWaitForAReadWithoutTimeLimit) {
    ASSERT_EQ(m_cam->Open(), 1);
    auto reader = StartEndlessRead();
    const std::array<uint8_t, 9> packet = {0, 1, 2, 3, 4, 5, 2, 7, 8};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_cam->SendPacket(packet.data(), 100), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

    // Ends the pending read; without it reader.get() would not return.
    Deliver({9, 9, 9, 9, 9, 9, 0});
    EXPECT_EQ(reader.get(), 1);
}

// The fake's Close does not wake a waiting BulkIn, so the reader gets out when its current time
// slice runs out and the device sees that it was closed. That read returns 0 like a failed one,
// yet must not count as a lost module.
TEST_F(CCamTest, CloseEndsAReadWithoutTimeLimitAndTheModuleIsNotLost) {
    ASSERT_EQ(m_cam->Open(), 1);
    auto reader = StartEndlessRead();
    EXPECT_EQ(m_cam->Close(), 1);
    EXPECT_EQ(reader.get(), 0);
    EXPECT_EQ(m_cam->IsDisconnected(), 0);
}

// Both texts are pairs of hexadecimal numbers: vendor before product, IN endpoint before OUT.
// Rejected are a five-digit id, a missing product id, non-hex digits, an OUT address in the IN
// place (bit 7 marks IN in USB addresses) and a third endpoint field.
TEST(CCamUsbSettingsTest, ParsesIdsAndEndpoints) {
    CCamUsbSettings settings;
    ASSERT_TRUE(CCamUsbSettings::Parse("0a12:00ff", "82:02", &settings));
    EXPECT_EQ(settings.m_nVendorId, 0x0A12);
    EXPECT_EQ(settings.m_nProductId, 0x00FF);
    EXPECT_EQ(settings.m_nInEndpoint, 0x82);
    EXPECT_EQ(settings.m_nOutEndpoint, 0x02);
    // Malformed texts change nothing.
    for (const auto& [ids, endpoints] : std::vector<std::pair<std::string, std::string>>{
             {"12345:1", ""}, {"12:", ""}, {"zz:01", ""}, {"", "02:81"}, {"", "81:01:3"}}) {
        // A fresh copy of the good settings for each text, so a half-applied parse shows in the
        // vendor id or the IN endpoint.
        CCamUsbSettings unchanged = settings;
        EXPECT_FALSE(CCamUsbSettings::Parse(ids, endpoints, &unchanged)) << ids << " " << endpoints;
        EXPECT_EQ(unchanged.m_nVendorId, 0x0A12);
        EXPECT_EQ(unchanged.m_nInEndpoint, 0x82);
    }
}

// The one case here on the real libusb transport: with default settings the open must fail cleanly
// and leave the device closed.
TEST(CCamUsbSettingsTest, LibUsbTransportWithoutAModuleDoesNotOpen) {
    CCamUsbSettings settings;  // no ids configured
    CCam cam(std::make_unique<CLibUsbTransport>(), settings);
    EXPECT_EQ(cam.Open(), 0);
    EXPECT_EQ(cam.IsOpen(), 0);
}
