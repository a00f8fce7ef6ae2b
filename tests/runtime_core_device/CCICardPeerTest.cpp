// CCICard against a hostile peer on the device socket: a fake daemon that
// answers reads with whatever packets a case gives it, well formed or not.
#include "platform/CardPacket.h"
#include "runtime/core/device/CCICard.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CTempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The size and the length byte are set apart from each other so that a case can make them
// disagree: Packet(20, 5, 0x44) is 20 bytes long while its length byte promises only 5 + 7 = 12.
// The size must be greater than kLengthByte, which is indexed unchecked.
std::vector<uint8_t> Packet(size_t totalLength, uint8_t lengthByte, uint8_t seed) {
    std::vector<uint8_t> packet(totalLength, seed);
    packet[CardPacket::kLengthByte] = lengthByte;
    return packet;
}

// Size and length byte agree here: a payload of 10 gives 17 bytes. The sum is wider than a byte,
// so 255 gives 262 and does not wrap.
std::vector<uint8_t> Packet(uint8_t payloadLength, uint8_t seed) {
    return Packet(payloadLength + CardPacket::kHeaderSize, payloadLength, seed);
}

// Accepts one client, opens the device for it and answers its first read
// with the given reply output (first packet `first` bytes long); later
// reads are left pending. Control writes are answered as done.
class CFakeDevicePeer {
public:
    CFakeDevicePeer(std::vector<uint8_t> output, uint32_t first)
        : m_output(std::move(output)), m_nFirst(first), m_path((m_dir / "cicdev").string()) {
        // A SOCK_SEQPACKET socket keeps message boundaries, so one recv takes one whole request
        // and one send makes one whole reply, with no framing.
        m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
        if (m_listen < 0 ||
            ::bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_listen, 1) != 0) {
            return;
        }
        // Started only once the socket listens, so a test can open the card right after
        // construction: the connection waits in the backlog until Serve accepts it.
        m_thread = std::thread([this] { Serve(); });
    }
    ~CFakeDevicePeer() {
        ::shutdown(m_listen, SHUT_RDWR);
        if (m_client >= 0) {
            ::shutdown(m_client, SHUT_RDWR);
        }
        // There is no thread to join when the constructor returned early because the socket could
        // not be set up.
        if (m_thread.joinable()) {
            m_thread.join();
        }
        // The descriptors are closed after the join, since Serve uses them until it returns.
        for (const int fd : {m_client, m_listen}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // The object owns two descriptors and a thread that holds its this pointer, so it must stay
    // where it was built.
    CFakeDevicePeer(const CFakeDevicePeer&) = delete;
    CFakeDevicePeer& operator=(const CFakeDevicePeer&) = delete;

    const std::string& Path() const { return m_path; }

private:
    // MSG_NOSIGNAL keeps a card that has already closed from ending the test program with SIGPIPE.
    // The result can be ignored because the next recv then ends Serve.
    void Reply(const CDeviceReply& reply) {
        const std::vector<uint8_t> message = EncodeDeviceReply(reply);
        (void)::send(m_client, message.data(), message.size(), MSG_NOSIGNAL);
    }

    void Serve() {
        m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_client < 0) {
            return;
        }
        Reply(CDeviceReply{});  // the open, sequence 0
        std::array<uint8_t, kDeviceMaxMessage> buffer{};
        bool answeredRead = false;
        for (;;) {
            const ssize_t got = ::recv(m_client, buffer.data(), buffer.size(), 0);
            // Zero means the card closed or the destructor shut the socket down, negative means an
            // error; either ends the thread.
            if (got <= 0) {
                return;
            }
            const auto request = DecodeDeviceRequest(std::span(buffer.data(), static_cast<size_t>(got)));
            if (!request) {
                continue;
            }
            CDeviceReply reply;
            reply.m_nSequence = request->m_nSequence;
            if (request->m_nControlCode == IOCTL_CICDEV_READ_PACKET) {
                // With only one read answered, every packet a case expects has to come out of that
                // single reply, and a read after the last one runs into its timeout.
                if (answeredRead) {
                    continue;
                }
                answeredRead = true;
                // Sent as the case gives it, even when it contradicts the output, such as 300 for
                // a reply of 17 bytes.
                reply.m_nInformation = m_nFirst;
                reply.m_output = m_output;
            } else {
                reply.m_nInformation = static_cast<uint32_t>(request->m_input.size());
            }
            Reply(reply);
        }
    }

    std::vector<uint8_t> m_output;
    uint32_t m_nFirst;
    // Must stay declared before m_path, which is built from it: members are initialised in the
    // order of declaration.
    CTempDir m_dir;
    std::string m_path;
    int m_listen = -1;
    int m_client = -1;
    std::thread m_thread;
};

// Nothing marks where one packet ends, so past the first packet the reader has only the length
// bytes to go by.
std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> bytes;
    for (const auto& packet : packets) {
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    return bytes;
}

}  // namespace

TEST(CCICardPeerTest, PacketsThatDoNotFitTheBufferAreDroppedAndCounted) {
    const std::vector<uint8_t> good1 = Packet(10, 0x11);
    const std::vector<uint8_t> good2 = Packet(248, 0x22);
    // Length byte 255: 262 bytes, more than any caller's buffer holds.
    const std::vector<uint8_t> oversized = Packet(255, 0x33);
    // Length byte and size disagree.
    const std::vector<uint8_t> mislabelled = Packet(20, 5, 0x44);
    struct Case {
        const char* m_name;
        std::vector<uint8_t> m_output;
        uint32_t m_nFirst;
        std::vector<std::vector<uint8_t>> m_read;  // packets handed out, in order
        uint32_t m_nDropped;
    };
    // In the first case the reply is 17 + 262 + 255 = 534 bytes: the first 17 are handed out, the
    // next 262 skipped and counted, and the last 255 just fill a caller's buffer. The case cut
    // short holds 254 of those 255 bytes, so that packet counts as dropped.
    const Case cases[] = {
        {"oversized read-ahead", Join({good1, oversized, good2}), 17, {good1, good2}, 1},
        {"oversized first packet", Join({oversized, good1}), 262, {good1}, 1},
        {"first packet's count past the reply", good1, 300, {good1}, 0},
        {"read-ahead cut short",
         Join({good1, std::vector<uint8_t>(good2.begin(), good2.end() - 1)}),
         17,
         {good1},
         1},
        {"first packet mislabelled", Join({mislabelled, good2}), 20, {good2}, 1},
        {"only an oversized packet", oversized, 262, {}, 1},
        {"a stub shorter than a header", Join({good1, {1, 2, 3}}), 17, {good1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        CFakeDevicePeer peer(c.m_output, c.m_nFirst);
        CCICard card;
        card.SetDevicePath(peer.Path());
        ASSERT_EQ(card.Open(), 1);
        for (const auto& expected : c.m_read) {
            // Exactly the caller's 255 bytes: any copy past them is caught by
            // the address sanitizer.
            auto buffer = std::make_unique<CardPacket::Buffer>();
            ASSERT_EQ(card.ReadPacket(buffer->data(), 2000), 1);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer->begin()));
        }
        CardPacket::Buffer buffer{};
        // Shows that nothing beyond the expected packets comes out. It must precede the counter
        // checks: in the case with only an oversized packet this is the sole read, and so the one
        // that meets the drop.
        EXPECT_EQ(card.ReadPacket(buffer.data(), 20), 0);
        EXPECT_EQ(card.GetDroppedReadPackets(), c.m_nDropped);
        EXPECT_EQ(card.GetReceiveErrors().m_nReadDropped, c.m_nDropped);
        card.Close();
    }
}

TEST(CCICardPeerTest, TheFirstDropOfEachKindIsLoggedWithItsSizeEachOpen) {
    const std::vector<uint8_t> good = Packet(10, 0x11);
    const std::vector<uint8_t> oversized = Packet(255, 0x33);
    const std::vector<uint8_t> mislabelled = Packet(20, 5, 0x44);
    // Malformed, too long twice, a good one, then a malformed stub.
    const std::vector<uint8_t> output = Join({mislabelled, oversized, oversized, good, {1, 2, 3}});
    CLogCapture log;
    // One card serves both rounds, so the second shows that an open starts the count and the
    // logging afresh: 4 drops again, not 8, and two new lines.
    CCICard card;
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        CFakeDevicePeer peer(output, static_cast<uint32_t>(mislabelled.size()));
        card.SetDevicePath(peer.Path());
        ASSERT_EQ(card.Open(), 1);
        CardPacket::Buffer buffer{};
        ASSERT_EQ(card.ReadPacket(buffer.data(), 2000), 1);
        EXPECT_TRUE(std::equal(good.begin(), good.end(), buffer.begin()));
        // Counted since this open, and reported with the driver's errors.
        EXPECT_EQ(card.GetDroppedReadPackets(), 4u);
        // One read was enough to count all four, including the stub behind the good packet, so the
        // whole reply is sorted out by the time the first packet is returned.
        EXPECT_EQ(card.GetReceiveErrors().m_nReadDropped, 4u);
        const std::vector<std::string> lines = log.Take();
        // Four drops make two lines: the stub is malformed like the first packet, and the second
        // oversized one repeats its kind.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("packet of 20 bytes whose length byte does not match"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find("packet of 262 bytes, longer than the 255-byte buffer"), std::string::npos)
            << lines[1];
        // Without this the next Open would find the card still open and answer 1 without
        // connecting to the new peer.
        card.Close();
    }
}
