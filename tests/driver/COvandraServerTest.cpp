// The daemon's socket as a client sees it: the open's answer, refusal of a
// second client and of malformed requests, and the share of its processor
// the serving thread leaves to others while a client keeps it busy.
#include "cicdev/CThreadScheduling.h"
#include "cicdev/DeviceIoProtocol.h"
#include "cicdev/DeviceSpinTime.h"
#include "platform/CardPacket.h"
#include "tests/support/CPinnedToOneProcessor.h"
#include "tests/support/CTempDir.h"
#include "tests/support/RunSeeingAQuietMachine.h"
#include "tests/support/WaitFor.h"
#include "tests/support/driver/CCicDevTestDaemon.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

namespace {

class CRawClient {
public:
    explicit CRawClient(const std::string& path) {
        m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        m_bConnected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~CRawClient() { ::close(m_fd); }
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    void SendRaw(const std::vector<uint8_t>& bytes) {
        ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // 0, or the error when the message could not be sent without waiting.
    int TrySend(const std::vector<uint8_t>& bytes) {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0 ? 0 : errno;
    }
    // Whether the daemon takes a request within seconds.
    bool WaitWritable() {
        pollfd pfd{m_fd, POLLOUT, 0};
        return ::poll(&pfd, 1, 5000) > 0;
    }
    // Reads what waits until the daemon ends the connection; false on timeout.
    bool ReadToHangUp() {
        std::vector<uint8_t> buffer(kDeviceMaxMessage);
        for (;;) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 5000) <= 0) {
                return false;
            }
            if (::recv(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT) <= 0 &&
                (pfd.revents & POLLHUP) != 0) {
                return true;
            }
        }
    }
    // The next reply, or nothing on timeout or end of the connection.
    std::optional<CDeviceReply> Receive() {
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) <= 0) {
            return std::nullopt;
        }
        std::vector<uint8_t> buffer(kDeviceMaxMessage);
        const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) {
            return std::nullopt;
        }
        return DecodeDeviceReply(std::span(buffer.data(), static_cast<size_t>(n)));
    }
    bool m_bConnected = false;

private:
    int m_fd = -1;
};

}  // namespace

TEST(OvandraServerTest, OneClientAtATime) {
    CCicDevTestDaemon daemon;
    CRawClient first(daemon.SocketPath());
    ASSERT_TRUE(first.m_bConnected);
    auto opened = first.Receive();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->m_nSequence, 0u);
    EXPECT_EQ(opened->m_status, STATUS_SUCCESS);

    CRawClient second(daemon.SocketPath());
    auto refused = second.Receive();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->m_status, STATUS_ACCESS_DENIED);
    EXPECT_EQ(refused->m_answer, EDeviceAnswer::busy);
    EXPECT_FALSE(second.Receive().has_value());  // and the connection ends
}

TEST(OvandraServerTest, AClientThatLeavesItsRepliesUnreadIsDroppedWithoutHoldingUpTheDaemon) {
    CCicDevTestDaemon daemon;
    daemon.Daemon().SetReplyTimeout(std::chrono::milliseconds(100));
    auto stuck = std::make_unique<CRawClient>(daemon.SocketPath());
    ASSERT_TRUE(stuck->Receive().has_value());
    CDeviceRequest request;
    request.m_nSequence = 1;
    request.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
    request.m_nOutputLength = 255;
    stuck->SendRaw(EncodeDeviceRequest(request));
    while (!daemon.Daemon().ClientReadWaiting()) {
        std::this_thread::yield();
    }
    // Requests the client never reads the replies of: the daemon's replies
    // fill the client's socket and it stops reading, until it cuts the
    // client off (its sends then fail) or, hung, never reads again.
    request.m_nControlCode = 0x222000;  // unknown: answered at once
    for (int error = 0; error == 0 || error == EAGAIN;) {
        error = stuck->TrySend(EncodeDeviceRequest(request));
        if (error == EAGAIN && !stuck->WaitWritable()) {
            break;
        }
    }
    // The daemon cuts the client off and serves the next one.
    ASSERT_TRUE(stuck->ReadToHangUp());
    while (daemon.Daemon().ClientReadWaiting()) {
        std::this_thread::yield();  // its waiting read is cancelled as it is dropped
    }
    CRawClient next(daemon.SocketPath());
    auto opened = next.Receive();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->m_status, STATUS_SUCCESS);
    auto stopped = std::async(std::launch::async, [&daemon] { daemon.Daemon().Stop(); });
    const bool stoppedInTime = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    stuck.reset();  // without the cut, this is what lets a hung daemon go
    stopped.wait();
    EXPECT_TRUE(stoppedInTime);
}

TEST(OvandraServerTest, MalformedRequestsAreRefusedAndTheClientIsStillServed) {
    CCicDevTestDaemon daemon;
    CRawClient client(daemon.SocketPath());
    ASSERT_TRUE(client.Receive().has_value());

    client.SendRaw({1, 2, 3});  // shorter than a header
    auto shortReply = client.Receive();
    ASSERT_TRUE(shortReply.has_value());
    EXPECT_EQ(shortReply->m_status, STATUS_INVALID_PARAMETER);

    CDeviceRequest huge;
    huge.m_nSequence = 7;
    huge.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
    huge.m_nOutputLength = 1u << 30;  // no such buffer is made
    client.SendRaw(EncodeDeviceRequest(huge));
    auto hugeReply = client.Receive();
    ASSERT_TRUE(hugeReply.has_value());
    EXPECT_EQ(hugeReply->m_nSequence, 7u);
    EXPECT_EQ(hugeReply->m_status, STATUS_INVALID_PARAMETER);

    CDeviceRequest control;
    control.m_nSequence = 8;
    control.m_nControlCode = IOCTL_CICDEV_WRITE_CONTROL;
    control.m_input = {0x05};
    client.SendRaw(EncodeDeviceRequest(control));
    auto reply = client.Receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->m_nSequence, 8u);
    EXPECT_EQ(reply->m_status, STATUS_SUCCESS);
    EXPECT_EQ(reply->m_nInformation, 1u);
    EXPECT_EQ(daemon.Card().PortWrites().back(), 0x05);
}

TEST(OvandraServerTest, EmptyRequestIsRefusedWithoutEndingTheConnectionOrItsPendingRead) {
    CCicDevTestDaemon daemon;
    CRawClient client(daemon.SocketPath());
    ASSERT_TRUE(client.Receive().has_value());
    CDeviceRequest read;
    read.m_nSequence = 5;
    read.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
    read.m_nOutputLength = 255;
    client.SendRaw(EncodeDeviceRequest(read));

    // An empty message reads like the end of the connection but is not one.
    client.SendRaw({});
    auto refused = client.Receive();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->m_nSequence, 0u);
    EXPECT_EQ(refused->m_status, STATUS_INVALID_PARAMETER);

    const std::vector<uint8_t> packet = {1, 2, 3, 4, 5, 6, 1, 9};
    daemon.FarSide().Send(packet);
    auto answered = client.Receive();
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->m_nSequence, 5u);
    EXPECT_EQ(answered->m_status, STATUS_SUCCESS);
    EXPECT_EQ(answered->m_output, packet);
}

TEST(OvandraServerTest, BatchReadTakesOnlyThePacketsAlreadyWaiting) {
    CCicDevTestDaemon daemon;
    CRawClient client(daemon.SocketPath());
    ASSERT_TRUE(client.Receive().has_value());
    std::vector<std::vector<uint8_t>> packets;
    for (uint8_t i = 0; i < 5; ++i) {
        packets.push_back(std::vector<uint8_t>(7 + i * 50, static_cast<uint8_t>(0x10 + i)));
        packets.back()[6] = static_cast<uint8_t>(i * 50);
        daemon.FarSide().Send(packets.back());
    }
    const auto batchRead = [&client](uint32_t sequence, uint8_t count) {
        CDeviceRequest read;
        read.m_nSequence = sequence;
        read.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
        read.m_nOutputLength = 255;
        read.m_input = {count};
        client.SendRaw(EncodeDeviceRequest(read));
        return client.Receive();
    };
    const auto joined = [&packets](size_t from, size_t to) {
        std::vector<uint8_t> bytes;
        for (size_t i = from; i < to; ++i) {
            bytes.insert(bytes.end(), packets[i].begin(), packets[i].end());
        }
        return bytes;
    };

    // Three of the five, back to back; the byte count is the first's length.
    auto three = batchRead(1, 3);
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->m_status, STATUS_SUCCESS);
    EXPECT_EQ(three->m_nInformation, packets[0].size());
    EXPECT_EQ(three->m_output, joined(0, 3));
    // Asking for more than wait gives what waits, without leaving a read
    // waiting in the daemon; only the daemon's own read of the ring is
    // pending in the driver.
    auto rest = batchRead(2, kDeviceMaxBatch);
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->m_output, joined(3, 5));
    EXPECT_FALSE(daemon.Daemon().ClientReadWaiting());
    EXPECT_EQ(daemon.Kernel().OutstandingRequests(), 1u);

    // With nothing waiting the read pends and brings the next packet alone.
    CDeviceRequest read;
    read.m_nSequence = 3;
    read.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
    read.m_nOutputLength = 255;
    read.m_input = {4};
    client.SendRaw(EncodeDeviceRequest(read));
    const std::vector<uint8_t> late = {1, 2, 3, 4, 5, 6, 0};
    // Once the read waits in the daemon, each packet that comes answers it
    // alone or waits for the next read.
    while (!daemon.Daemon().ClientReadWaiting()) {
        std::this_thread::yield();
    }
    daemon.FarSide().Send(late);
    daemon.FarSide().Send(late);
    auto pending = client.Receive();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->m_nSequence, 3u);
    EXPECT_EQ(pending->m_output, late);
}

TEST(OvandraServerTest, ReadsFromTheReceiveQueueAnswerAsTheDriverDoes) {
    CCicDevTestDaemon daemon;
    CRawClient client(daemon.SocketPath());
    ASSERT_TRUE(client.Receive().has_value());
    const auto read = [&client](uint32_t sequence, uint32_t outputLength) {
        CDeviceRequest request;
        request.m_nSequence = sequence;
        request.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
        request.m_nOutputLength = outputLength;
        client.SendRaw(EncodeDeviceRequest(request));
    };
    std::vector<uint8_t> packet(50, 0x33);
    packet[CardPacket::kLengthByte] = 43;

    // No buffer at all, and a buffer too short for the waiting packet: too
    // small, and the packet stays for a read that can hold it.
    daemon.FarSide().Send(packet);
    for (const uint32_t outputLength : {0u, 49u}) {
        read(outputLength + 1, outputLength);
        const auto reply = client.Receive();
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->m_status, STATUS_BUFFER_TOO_SMALL) << outputLength;
        EXPECT_TRUE(reply->m_output.empty());
    }
    read(3, 50);
    auto whole = client.Receive();
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->m_nSequence, 3u);
    EXPECT_EQ(whole->m_output, packet);

    // One read waits at a time; a second is refused and the first is
    // answered by the next packet, or told too small when it cannot hold it.
    read(4, 49);
    while (!daemon.Daemon().ClientReadWaiting()) {
        std::this_thread::yield();
    }
    read(5, 255);
    auto busy = client.Receive();
    ASSERT_TRUE(busy.has_value());
    EXPECT_EQ(busy->m_nSequence, 5u);
    EXPECT_EQ(busy->m_status, STATUS_DEVICE_BUSY);
    daemon.FarSide().Send(packet);
    auto tooSmall = client.Receive();
    ASSERT_TRUE(tooSmall.has_value());
    EXPECT_EQ(tooSmall->m_nSequence, 4u);
    EXPECT_EQ(tooSmall->m_status, STATUS_BUFFER_TOO_SMALL);
    read(6, 255);
    auto kept = client.Receive();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->m_output, packet);
}

TEST(OvandraServerDeathTest, StartFailsWhenTheServingThreadCouldNotBeStopped) {
    // With one descriptor free the listening socket can be made but not the
    // pipe by which Stop wakes the serving thread: a daemon started so could
    // never be stopped, so it must not start.
    CTempDir dir;
    const std::string path = (dir / "cicdev").string();
    EXPECT_EXIT(
        {
            {
                // A first daemon started with descriptors to spare takes
                // what a sanitizer looks up on first use, which would
                // otherwise want descriptors of its own.
                COvandraDaemon spare(path + ".spare");
                std::string error;
                (void)spare.Start(&error);
            }
            const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ::close(lowestFree);
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            COvandraDaemon daemon(path);
            std::string error;
            const bool started = daemon.Start(&error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(started ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "pipe");
}

// A client's wait for room to send is answered once the card has taken the
// packet before; a newer wait gives up one still pending, which is answered
// as refused, so a card that never takes a packet leaves no waits piling up.
TEST(OvandraServerTest, AWaitForSendRoomEndsWhenTheCardTakesThePacketOrANewerWaitComes) {
    CCicDevTestDaemon daemon;
    CRawClient client(daemon.SocketPath());
    ASSERT_TRUE(client.Receive().has_value());
    const auto request = [&client](uint32_t sequence, uint32_t code, std::vector<uint8_t> input) {
        CDeviceRequest sent;
        sent.m_nSequence = sequence;
        sent.m_nControlCode = code;
        sent.m_input = std::move(input);
        client.SendRaw(EncodeDeviceRequest(sent));
    };
    std::vector<uint8_t> packet(CardPacket::kMaxSize, 0x21);
    packet[CardPacket::kLengthByte] = 3;

    daemon.Card().HoldTransmit(true);
    for (const uint32_t sequence : {1u, 2u}) {
        request(sequence, IOCTL_CICDEV_SEND_PACKET, packet);
    }
    auto taken = client.Receive();
    auto refused = client.Receive();
    ASSERT_TRUE(taken.has_value() && refused.has_value());
    EXPECT_EQ(taken->m_status, STATUS_SUCCESS);
    EXPECT_EQ(refused->m_nSequence, 2u);
    EXPECT_EQ(refused->m_answer, EDeviceAnswer::retry);

    request(3, kDeviceAwaitSendRoom, {});
    request(4, kDeviceAwaitSendRoom, {});
    auto givenUp = client.Receive();
    ASSERT_TRUE(givenUp.has_value());
    EXPECT_EQ(givenUp->m_nSequence, 3u);
    EXPECT_EQ(givenUp->m_answer, EDeviceAnswer::retry);

    daemon.Card().HoldTransmit(false);
    auto room = client.Receive();
    ASSERT_TRUE(room.has_value());
    EXPECT_EQ(room->m_nSequence, 4u);
    EXPECT_EQ(room->m_status, STATUS_SUCCESS);
    EXPECT_EQ(daemon.Daemon().SendRoomWaits(), 2u);

    // With room already there the wait is answered at once.
    request(5, kDeviceAwaitSendRoom, {});
    auto atOnce = client.Receive();
    ASSERT_TRUE(atOnce.has_value());
    EXPECT_EQ(atOnce->m_nSequence, 5u);
    EXPECT_EQ(atOnce->m_status, STATUS_SUCCESS);
}

namespace {

// What `clock` has counted so far.
std::chrono::nanoseconds ProcessorTime(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

// The serving thread runs real-time and, after answering a request at once,
// polls for the next one for the spin time. A client on its processor that
// sends again as soon as it has its answer finds it awake every time:
// polling without a bound, the thread would leave the processor's other
// threads only what the kernel spares a real-time thread (a twentieth). It
// must leave them a fair share, the client among them.
TEST(OvandraServerTest, AClientSendingFlatOutLeavesOtherThreadsOnItsProcessorTheirShare) {
    const CPinnedToOneProcessor pin;
    ASSERT_TRUE(pin.Pinned());
    // The serving thread polls only while a processor is free, which a
    // loaded machine never has: it is started seeing a quiet one.
    std::unique_ptr<CCicDevTestDaemon> daemon;
    std::string error;
    if (!RunSeeingAQuietMachine(
            [&daemon] {
                daemon = std::make_unique<CCicDevTestDaemon>(COvandraRxQueue::kDefaultCapacity,
                                                             CCicDevTestDaemon::EScheduling::raised);
            },
            &error)) {
        GTEST_SKIP() << "the daemon could not be shown a quiet machine (" << error
                     << "), and beside a load it never polls";
    }
    ASSERT_TRUE(daemon->Started());
    if (daemon->Daemon().Scheduling().m_kind != CThreadScheduling::EKind::realTime) {
        GTEST_SKIP() << "the serving thread could not be made real-time ("
                     << daemon->Daemon().Scheduling().Describe()
                     << "), so it cannot keep this thread from the processor";
    }
    // The longest spin there is: a thread polling after every request then
    // leaves the client and this thread little beside it.
    daemon->Daemon().SetSpinTime(kDeviceSpinLimit);
    CRawClient client(daemon->SocketPath());
    ASSERT_TRUE(client.Receive().has_value());
    std::atomic<uint64_t> answered{0};
    std::jthread sender([&client, &answered](const std::stop_token& stop) {
        CDeviceRequest send;
        send.m_nControlCode = IOCTL_CICDEV_SEND_PACKET;
        send.m_input.assign(CardPacket::kMaxSize, 0x21);
        send.m_input[CardPacket::kLengthByte] = 3;
        while (!stop.stop_requested()) {
            ++send.m_nSequence;
            client.SendRaw(EncodeDeviceRequest(send));
            if (!client.Receive().has_value()) {
                return;
            }
            answered.fetch_add(1);
        }
    });
    ASSERT_TRUE(WaitFor([&answered] { return answered.load() > 0; }, std::chrono::seconds(60)));
    clockid_t senderClock{};
    ASSERT_EQ(::pthread_getcpuclockid(sender.native_handle(), &senderClock), 0);

    // This thread stands for the processor's other work: it works until it
    // has had 50 ms of the processor (or a minute has passed), while the
    // client keeps sending.
    constexpr auto kWork = std::chrono::milliseconds(50);
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds processBefore = ProcessorTime(CLOCK_PROCESS_CPUTIME_ID);
    const std::chrono::nanoseconds senderBefore = ProcessorTime(senderClock);
    const std::chrono::nanoseconds ownBefore = ProcessorTime(CLOCK_THREAD_CPUTIME_ID);
    while (ProcessorTime(CLOCK_THREAD_CPUTIME_ID) - ownBefore < kWork &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(1)) {
    }
    const auto wall = std::chrono::steady_clock::now() - start;
    const std::chrono::nanoseconds own = ProcessorTime(CLOCK_THREAD_CPUTIME_ID) - ownBefore;
    const std::chrono::nanoseconds sent = ProcessorTime(senderClock) - senderBefore;
    // What the process had beside the client and this thread is the
    // serving thread's, the daemon's only thread.
    const std::chrono::nanoseconds serving =
        ProcessorTime(CLOCK_PROCESS_CPUTIME_ID) - processBefore - own - sent;
    // Polling within its share it takes half of each window and, beside
    // it, what serving the requests costs: up to about 4/5 of the processor.
    // Polling after every request it takes nearly all the kernel allows a
    // real-time thread, 19/20 (less under AddressSanitizer, where the
    // client's part of each round counts for more beside the spin).
    using std::chrono::milliseconds;
    EXPECT_LE(serving, wall * 7 / 8) << "the serving thread had "
                                     << std::chrono::duration_cast<milliseconds>(serving).count()
                                     << " ms of the processor in "
                                     << std::chrono::duration_cast<milliseconds>(wall).count()
                                     << " ms, the client "
                                     << std::chrono::duration_cast<milliseconds>(sent).count() << " ms";
}
