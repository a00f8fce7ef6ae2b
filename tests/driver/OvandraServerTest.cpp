// The daemon's socket as a client sees it: the open's answer, refusal of a
// second client and of malformed requests.
#include "platform/DeviceIoProtocol.h"
#include "tests/support/CCicDevTestDaemon.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Speaks to the daemon's socket directly, so a test can send bytes that are no proper request. It
// owns the descriptor and closes it once, which is why copying is ruled out.
class CRawClient {
public:
    explicit CRawClient(const std::string& path) {
        // A sequenced-packet socket keeps message boundaries, so one recv returns one whole reply
        // and no framing is needed.
        m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure starts out zeroed and one byte less than its size is copied, so the path
        // stays terminated even when it is too long and gets cut.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        m_bConnected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~CRawClient() { ::close(m_fd); }
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    // MSG_NOSIGNAL turns a send to a closed connection into an error return; without it SIGPIPE
    // could end the test process.
    void SendRaw(const std::vector<uint8_t>& bytes) {
        ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // The next reply, or nothing on timeout or end of the connection.
    std::optional<CDeviceReply> Receive() {
        pollfd pfd{m_fd, POLLIN, 0};
        // Zero means that five seconds passed without a reply and a negative value is an error.
        // Both give no reply, so a silent daemon fails the test instead of hanging it.
        if (::poll(&pfd, 1, 5000) <= 0) {
            return std::nullopt;
        }
        // The buffer has room for the largest message, since the rest of a longer packet would be
        // discarded by recv.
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
    // The daemon speaks first: the result of opening the device arrives as sequence 0 before the
    // client has asked for anything.
    auto opened = first.Receive();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->m_nSequence, 0u);
    EXPECT_EQ(opened->m_status, STATUS_SUCCESS);

    // The first client is still connected at this point. The refusal comes as a reply on the
    // second connection, so the client learns the reason before the connection ends.
    CRawClient second(daemon.SocketPath());
    auto refused = second.Receive();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->m_status, STATUS_ACCESS_DENIED);
    EXPECT_EQ(refused->m_answer, EDeviceAnswer::busy);
    EXPECT_FALSE(second.Receive().has_value());  // and the connection ends
}

TEST(OvandraServerTest, MalformedRequestsAreRefusedAndTheClientIsStillServed) {
    CCicDevTestDaemon daemon;
    CRawClient client(daemon.SocketPath());
    // The open's answer has to be taken off the socket first, or the later calls would each
    // receive the reply before the one they expect.
    ASSERT_TRUE(client.Receive().has_value());

    client.SendRaw({1, 2, 3});  // shorter than a header
    auto shortReply = client.Receive();
    ASSERT_TRUE(shortReply.has_value());
    // Three bytes are too few to carry a sequence number, so the status is checked and the
    // sequence is not.
    EXPECT_EQ(shortReply->m_status, STATUS_INVALID_PARAMETER);

    CDeviceRequest huge;
    huge.m_nSequence = 7;
    huge.m_nControlCode = IOCTL_CICDEV_READ_PACKET;
    huge.m_nOutputLength = 1u << 30;  // no such buffer is made
    // This request is properly encoded and fails on its output length alone, so the reply can name
    // its sequence, 7.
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
    // The last write is looked at because opening the device has already written to the port.
    EXPECT_EQ(daemon.Card().PortWrites().back(), 0x05);
}
