#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/device/ICamUsbTransport.h"

// The USB audio module (CAM) in software, served to a CCam through an
// in-process ICamUsbTransport (MakeTransport). It answers its own logon and
// the loading of its two images; every other packet goes to the packet
// handler (a rack position, or a test), and SendToHost queues packets for
// the host's reads.
//
// Its side of the load, all from and to 0xFFFE:
//   0x8E/0 logon request      0x8E/1: revision (3 characters), hardware
//                             revision, self-test byte 1 (0x1F), self-test
//                             byte 2 (0x3C; bit 0 set while it holds a
//                             program)
//   0x8E/2 image kind (0 CPLD, 1 program) and size (32-bit, high byte first)
//                             0x8E/3 ready; then takes that many raw bytes
//                             and answers a CPLD image with 0x8E/4; after a
//                             program image it reboots and from then on
//                             holds that program (revision as set).
// As the position's local interface card it also keeps its configuration:
//   0x8B/0 block              0x8B/1 accepted
//   0x8B/1 request            0x8B/2 with the block it holds
// and runs its audio tests:
//   0x95/4 the paths to test   0x95/5: a tested and a passed byte per path
//                             (38 paths; those SetAudioResults fails fail)
class CRackCam {
public:
    static constexpr size_t kAudioPaths = 38;

    // Where the module falls silent, to show a failed load.
    enum class ESilentAt { never, cpldRequest, cpldTaken, programRequest, reboot };

    CRackCam();
    ~CRackCam();
    CRackCam(const CRackCam&) = delete;
    CRackCam& operator=(const CRackCam&) = delete;

    // A transport for a CCam; it uses this module, which must outlive it.
    std::unique_ptr<ICamUsbTransport> MakeTransport();

    // Whether the module is plugged in (opening the transport fails if not).
    void SetPresent(bool present);
    // What it holds now: a program of that revision, or none.
    void SetProgram(bool loaded, const std::string& revision);
    // The revision of the program it is loaded with.
    void SetLoadedRevision(const std::string& revision);
    void SetSilentAt(ESilentAt stage);
    // Which audio paths pass its automatic test (every one at first).
    void SetAudioResults(std::span<const bool, kAudioPaths> passed);

    // Packets from the host that are not the module's own.
    void SetPacketHandler(std::function<void(std::span<const uint8_t>)> handler);
    // Queues a packet for the host.
    void SendToHost(std::span<const uint8_t> packet);

    // What the host sent: every packet (the module's own and the others) and
    // the raw images.
    std::vector<std::vector<uint8_t>> PacketsFromHost() const;
    std::vector<uint8_t> CpldImage() const;
    std::vector<uint8_t> ProgramImage() const;
    int LoadCount() const;  // programs loaded
    // Packets queued for the host and not yet read.
    size_t PendingToHost() const;

    // The transport's side.
    bool Open();
    void Close();
    EUsbTransfer BulkIn(uint8_t* buffer, int length, unsigned timeoutMs, int* transferred);
    EUsbTransfer BulkOut(const uint8_t* buffer, int length, int* transferred);

private:
    void TakePacket(std::span<const uint8_t> packet, std::vector<std::vector<uint8_t>>* forward);
    void TakeImageBytes(std::span<const uint8_t> bytes);
    void Reply(uint8_t subType);
    static std::array<bool, kAudioPaths> MakeAllPassed() {
        std::array<bool, kAudioPaths> passed{};
        passed.fill(true);
        return passed;
    }

    mutable std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_bPresent = true;
    bool m_bOpen = false;
    bool m_bLoaded = false;
    std::string m_strRevision = "100";
    std::string m_strLoadedRevision = "101";
    ESilentAt m_eSilentAt = ESilentAt::never;
    std::function<void(std::span<const uint8_t>)> m_handler;
    std::deque<std::vector<uint8_t>> m_toHost;
    std::vector<std::vector<uint8_t>> m_fromHost;
    // The image being received: its kind, the bytes still to come.
    int m_nImageKind = -1;
    uint32_t m_nImageLeft = 0;
    std::vector<uint8_t> m_cpld;
    std::vector<uint8_t> m_program;
    int m_nLoads = 0;
    std::vector<uint8_t> m_config;  // the configuration block it was given
    std::array<bool, kAudioPaths> m_audioPassed = MakeAllPassed();
    std::vector<uint8_t> m_partial;  // a packet split over transfers
};
