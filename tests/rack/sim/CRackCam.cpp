/*
 * Simulates a USB audio module behind a transport, with one queue towards the host and a byte
 * stream coming from it. BulkOut cuts that stream into packets and raw image bytes; TakePacket
 * answers the module's own packets and sets the others aside for the handler, while TakeImageBytes
 * fills the image being loaded. Answers go into the same queue as SendToHost's packets, and BulkIn
 * hands them out one per read. All of this state is guarded by m_lock, which the private helpers
 * expect to be held already, and the handler runs after it is released.
 */
#include "tests/rack/sim/CRackCam.h"

#include <algorithm>
#include <chrono>

#include "platform/CardPacket.h"
#include "tests/rack/sim/CRackCard.h"

namespace {

constexpr uint8_t kOpLogon = 0x8E;
constexpr uint8_t kSubLogonRequest = 0;
constexpr uint8_t kSubLogonReply = 1;
constexpr uint8_t kSubImage = 2;
constexpr uint8_t kSubReady = 3;
constexpr uint8_t kSubCpldTaken = 4;
constexpr uint8_t kOpConfig = 0x8B;
constexpr uint8_t kSubConfigBlock = 0;
constexpr uint8_t kSubConfigRequest = 1;
constexpr uint8_t kSubConfigAccepted = 1;
constexpr uint8_t kSubConfigReport = 2;
constexpr uint8_t kOpAudioTest = 0x95;
constexpr uint8_t kSubAudioTestAutomatic = 4;
constexpr uint8_t kSubAudioTestReply = 5;
constexpr uint8_t kSelfTest1 = 0x1F;
constexpr uint8_t kSelfTest2 = 0x3C;  // the four codecs started
constexpr uint8_t kHasProgram = 0x01;

// Passes each call on to the module. Endpoints, settings and the write timeout are ignored, since
// the module has one stream each way and a write does not wait for the host to read.
class CRackCamTransport final : public ICamUsbTransport {
public:
    explicit CRackCamTransport(CRackCam& cam) : m_cam(cam) {}
    bool Open(const CCamUsbSettings& /*settings*/) override { return m_cam.Open(); }
    void Close() override { m_cam.Close(); }
    EUsbTransfer BulkIn(uint8_t /*endpoint*/, uint8_t* buffer, int length, unsigned timeoutMs,
                        int* transferred) override {
        return m_cam.BulkIn(buffer, length, timeoutMs, transferred);
    }
    EUsbTransfer BulkOut(uint8_t /*endpoint*/, const uint8_t* buffer, int length, unsigned /*timeoutMs*/,
                         int* transferred) override {
        return m_cam.BulkOut(buffer, length, transferred);
    }

private:
    CRackCam& m_cam;
};

std::vector<uint8_t> LocalPacket(uint8_t opcode, uint8_t subType, std::span<const uint8_t> payload) {
    return RackPacket(0xFFFE, 0xFFFE, opcode, subType, payload);
}

}  // namespace

CRackCam::CRackCam() = default;
CRackCam::~CRackCam() = default;

// The open flag lives in the module, not in the transport, so two transports made here would share
// it.
std::unique_ptr<ICamUsbTransport> CRackCam::MakeTransport() {
    return std::make_unique<CRackCamTransport>(*this);
}

// Takes effect at the next Open; a transport that is already open goes on working.
void CRackCam::SetPresent(bool present) {
    std::lock_guard lock(m_lock);
    m_bPresent = present;
}

void CRackCam::SetProgram(bool loaded, const std::string& revision) {
    std::lock_guard lock(m_lock);
    m_bLoaded = loaded;
    m_strRevision = revision;
}

void CRackCam::SetLoadedRevision(const std::string& revision) {
    std::lock_guard lock(m_lock);
    m_strLoadedRevision = revision;
}

void CRackCam::SetSilentAt(ESilentAt stage) {
    std::lock_guard lock(m_lock);
    m_eSilentAt = stage;
}

void CRackCam::SetPacketHandler(std::function<void(std::span<const uint8_t>)> handler) {
    std::lock_guard lock(m_lock);
    m_handler = std::move(handler);
}

// Packets are queued even while the transport is closed, and a later read gets them. The lock is
// taken here, so this may be called from the packet handler but not from code that holds m_lock.
void CRackCam::SendToHost(std::span<const uint8_t> packet) {
    {
        std::lock_guard lock(m_lock);
        m_toHost.emplace_back(packet.begin(), packet.end());
    }
    m_signal.notify_all();
}

std::vector<std::vector<uint8_t>> CRackCam::PacketsFromHost() const {
    std::lock_guard lock(m_lock);
    return m_fromHost;
}

std::vector<uint8_t> CRackCam::CpldImage() const {
    std::lock_guard lock(m_lock);
    return m_cpld;
}

std::vector<uint8_t> CRackCam::ProgramImage() const {
    std::lock_guard lock(m_lock);
    return m_program;
}

int CRackCam::LoadCount() const {
    std::lock_guard lock(m_lock);
    return m_nLoads;
}

size_t CRackCam::PendingToHost() const {
    std::lock_guard lock(m_lock);
    return m_toHost.size();
}

bool CRackCam::Open() {
    std::lock_guard lock(m_lock);
    // Opening clears neither the queue nor a half-received packet or image, so these carry over
    // from an earlier session.
    m_bOpen = m_bPresent;
    return m_bOpen;
}

void CRackCam::Close() {
    {
        std::lock_guard lock(m_lock);
        m_bOpen = false;
    }
    // Wakes a BulkIn that is still waiting, so that it returns an error at once instead of running
    // out its timeout.
    m_signal.notify_all();
}

EUsbTransfer CRackCam::BulkIn(uint8_t* buffer, int length, unsigned timeoutMs, int* transferred) {
    *transferred = 0;
    std::unique_lock lock(m_lock);
    // Waits for a packet or for Close. Queued packets are still delivered after a close; with an
    // empty queue the result is a timeout while open and an error once closed.
    if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return !m_toHost.empty() || !m_bOpen; }) ||
        m_toHost.empty()) {
        return m_bOpen ? EUsbTransfer::timeout : EUsbTransfer::error;
    }
    const std::vector<uint8_t> packet = std::move(m_toHost.front());
    m_toHost.pop_front();
    // One read takes one packet. If the buffer is shorter, the rest of the packet is dropped, not
    // kept for the next read: 20 bytes read into a buffer of 8 lose 12.
    const size_t count = std::min(packet.size(), static_cast<size_t>(std::max(length, 0)));
    std::copy_n(packet.begin(), count, buffer);
    *transferred = static_cast<int>(count);
    return EUsbTransfer::done;
}

// Takes one transfer, which may hold part of a packet, several packets, image bytes or a mix.
// Packets for the handler are collected under the lock and delivered after it.
EUsbTransfer CRackCam::BulkOut(const uint8_t* buffer, int length, int* transferred) {
    std::vector<std::vector<uint8_t>> forward;
    std::function<void(std::span<const uint8_t>)> handler;
    {
        std::lock_guard lock(m_lock);
        if (!m_bOpen) {
            *transferred = 0;
            return EUsbTransfer::error;
        }
        std::span<const uint8_t> bytes(buffer, static_cast<size_t>(std::max(length, 0)));
        while (!bytes.empty()) {
            // While an image is due, bytes are raw data and must not be read as headers. What is
            // left after the image's last byte goes back to packet parsing on the next turn.
            if (m_nImageLeft > 0) {
                const size_t count = std::min<size_t>(bytes.size(), m_nImageLeft);
                TakeImageBytes(bytes.first(count));
                bytes = bytes.subspan(count);
                continue;
            }
            // Packets: one per transfer as CCam sends them, but a split one is put together.
            m_partial.insert(m_partial.end(), bytes.begin(), bytes.end());
            bytes = {};
            // A full header must be there before TotalSize is asked. An incomplete packet stays in
            // m_partial until a later transfer completes it.
            while (m_partial.size() >= CardPacket::kHeaderSize &&
                   m_partial.size() >= CardPacket::TotalSize(m_partial)) {
                const size_t size = CardPacket::TotalSize(m_partial);
                const std::vector<uint8_t> packet(m_partial.begin(),
                                                  m_partial.begin() + static_cast<long>(size));
                m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<long>(size));
                TakePacket(packet, &forward);
                // The bytes behind an image request are already in m_partial and have to be moved
                // to the image, or the loop would parse them as a packet. With an image size of 4
                // and 6 bytes following, 4 go to the image and 2 stay as the start of the next
                // packet.
                if (m_nImageLeft > 0 && !m_partial.empty()) {
                    // Raw image bytes came in the same transfer.
                    std::vector<uint8_t> rest;
                    rest.swap(m_partial);
                    const size_t count = std::min<size_t>(rest.size(), m_nImageLeft);
                    TakeImageBytes(std::span(rest).first(count));
                    m_partial.assign(rest.begin() + static_cast<long>(count), rest.end());
                }
            }
        }
        // Copied under the lock, so that SetPacketHandler can replace it while this call still
        // uses its own copy.
        handler = m_handler;
        *transferred = length;
    }
    // TakePacket and TakeImageBytes queue their answers without a signal; this one wakes the
    // reader for all of them.
    m_signal.notify_all();
    // Called without the lock because a handler may call SendToHost, which locks the same
    // non-recursive mutex. With no handler set, these packets are dropped but remain in
    // m_fromHost.
    if (handler) {
        for (const auto& packet : forward) {
            handler(packet);
        }
    }
    return EUsbTransfer::done;
}

// Runs with m_lock held. Every packet is recorded first, then either handled here or added to
// forward.
void CRackCam::TakePacket(std::span<const uint8_t> packet, std::vector<std::vector<uint8_t>>* forward) {
    m_fromHost.emplace_back(packet.begin(), packet.end());
    const bool local = CardPacket::Destination(packet) == 0xFFFE;
    const uint8_t opcode = CardPacket::Opcode(packet);
    const uint8_t subType = CardPacket::SubType(packet);
    const auto payload = packet.subspan(CardPacket::kHeaderSize);
    if (local && opcode == kOpConfig && (subType == kSubConfigBlock || subType == kSubConfigRequest)) {
        // The module's own configuration, as a CIC keeps its block.
        if (subType == kSubConfigBlock) {
            m_config.assign(payload.begin(), payload.end());
            m_toHost.push_back(LocalPacket(kOpConfig, kSubConfigAccepted, {}));
        } else {
            // Before any block was received, the report has an empty payload.
            m_toHost.push_back(LocalPacket(kOpConfig, kSubConfigReport, m_config));
        }
        return;
    }
    if (local && opcode == kOpAudioTest && subType == kSubAudioTestAutomatic) {
        // A tested and a passed byte for each of the paths, from the flags
        // the host checked and the results the test set.
        std::vector<uint8_t> results;
        for (size_t path = 0; path < kAudioPaths; ++path) {
            // Only a flag of exactly 1 counts as tested, and paths beyond a short payload count as
            // untested. The answer always has 38 * 2 = 76 bytes; a tested path that is set to fail
            // gives 1, 0.
            const bool tested = path < payload.size() && payload[path] == 1;
            results.push_back(tested ? 1 : 0);
            results.push_back(tested && m_audioPassed[path] ? 1 : 0);
        }
        m_toHost.push_back(LocalPacket(kOpAudioTest, kSubAudioTestReply, results));
        return;
    }
    // From here on only logon packets remain. One with another sub-type, or an image request
    // shorter than 5 bytes, is neither answered nor forwarded.
    if (!local || opcode != kOpLogon) {
        forward->emplace_back(packet.begin(), packet.end());
        return;
    }
    if (subType == kSubLogonRequest) {
        // Logons are answered until a program has been loaded, so the silence falls on the logon
        // that follows the reboot.
        if (m_eSilentAt == ESilentAt::reboot && m_nLoads > 0) {
            return;
        }
        std::vector<uint8_t> status(m_strRevision.begin(), m_strRevision.end());
        // Pads or cuts the revision to the three characters the reply has room for.
        status.resize(3, ' ');
        status.push_back(1);
        status.push_back(kSelfTest1);
        status.push_back(static_cast<uint8_t>(kSelfTest2 | (m_bLoaded ? kHasProgram : 0)));
        m_toHost.push_back(LocalPacket(kOpLogon, kSubLogonReply, status));
    } else if (subType == kSubImage && payload.size() >= 5) {
        const int kind = payload[0];
        // High byte first: 00 01 00 00 is 65536 bytes.
        const uint32_t size =
            static_cast<uint32_t>(payload[1] << 24 | payload[2] << 16 | payload[3] << 8 | payload[4]);
        if ((kind == 0 && m_eSilentAt == ESilentAt::cpldRequest) ||
            (kind == 1 && m_eSilentAt == ESilentAt::programRequest)) {
            // Leaves before any image state changes: no ready is sent and the earlier image stays.
            return;
        }
        m_nImageKind = kind;
        m_nImageLeft = size;
        (kind == 0 ? m_cpld : m_program).clear();
        Reply(kSubReady);
        // BulkOut calls TakeImageBytes only while bytes are due, so an empty image has to be
        // finished here.
        if (size == 0) {
            TakeImageBytes({});  // an empty image is complete at once
        }
    }
}

// Callers pass at most m_nImageLeft bytes; more would wrap the unsigned count. The image may
// arrive in many pieces, and the steps after the early return run once, with its last byte.
void CRackCam::TakeImageBytes(std::span<const uint8_t> bytes) {
    std::vector<uint8_t>& image = m_nImageKind == 0 ? m_cpld : m_program;
    image.insert(image.end(), bytes.begin(), bytes.end());
    m_nImageLeft -= static_cast<uint32_t>(bytes.size());
    if (m_nImageLeft > 0) {
        return;
    }
    if (m_nImageKind == 0) {
        if (m_eSilentAt != ESilentAt::cpldTaken) {
            Reply(kSubCpldTaken);
        }
    } else {
        // Reboots into the new program; it answers the next logon.
        m_bLoaded = true;
        // No answer marks the end of a program image; the host sees the new revision in the next
        // logon reply.
        m_strRevision = m_strLoadedRevision;
        ++m_nLoads;
    }
    m_nImageKind = -1;
}

void CRackCam::SetAudioResults(std::span<const bool, kAudioPaths> passed) {
    std::lock_guard guard(m_lock);
    std::copy(passed.begin(), passed.end(), m_audioPassed.begin());
}

void CRackCam::Reply(uint8_t subType) {
    m_toHost.push_back(LocalPacket(kOpLogon, subType, {}));
}
