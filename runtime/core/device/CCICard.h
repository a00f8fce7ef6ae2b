#pragma once

#include "cicdev/DeviceIoProtocol.h"
#include "cicdev/DeviceSpinTime.h"
#include "platform/CObject.h"
#include "runtime/core/device/CCicDevConnection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// The position's card device: the computer interface card through the card
// driver's three device controls. The driver daemon serves them on a local
// socket (path from SetDevicePath, else DeviceSocketPathFromEnvironment).
// The receive thread reads while the transmit threads send: sends are
// serialised by the device lock, the read runs without it.
class CCICard : public CObject {
    DECLARE_RUNTIME_CLASS(CCICard)

public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFF;

    CCICard();
    ~CCICard() override;
    CCICard(const CCICard&) = delete;
    CCICard& operator=(const CCICard&) = delete;

    virtual int IsOpen();
    virtual int Open();
    // Sends one packet (header byte 6 + 7 bytes); 1 when the driver took it,
    // 0 when it did not (not open, the card busy with the previous packet,
    // no answer within 1000 ms). The second argument is not used.
    virtual int SendPacket(const uint8_t* pPacket, int nUnused);
    // After a refused send: returns as soon as the driver would take a
    // packet (the card has taken the one before), which the driver daemon
    // tells, and after `timeout` at the latest; 1 when there is room. A
    // device that cannot tell (not open through the daemon) waits the
    // whole timeout. The wait holds no lock a send needs: other senders
    // send meanwhile. Senders that wait at the same time share one wait of
    // the device, which answers one wait at a time.
    virtual int WaitForSendRoom(std::chrono::milliseconds timeout);
    // Threads in WaitForSendRoom now.
    int SendRoomWaiters();
    // Reads one packet into a 255-byte buffer, waiting up to dwWait ms
    // (kInfinite: no limit); 1 when a packet was read. A read that times
    // out stays outstanding in the driver and is awaited by the next call.
    // Each read asks for the packets already waiting behind the first as
    // well; they are handed out by the next calls without asking again.
    virtual int ReadPacket(uint8_t* pBuffer, uint32_t dwWait);
    virtual int Close();
    virtual int Write(const uint8_t* pBytes, int nCount);
    virtual int IsDisconnected();
    virtual int IsCam();

    void SetDevicePath(std::string path) { m_strDevicePath = std::move(path); }
    const std::string& GetDevicePath() const { return m_strDevicePath; }
    // How long a send or the open polls for the driver's answer before it
    // sleeps (default from $VEXL_CICDEV_SPIN_US); reads of card packets,
    // which may wait for ever, do not poll.
    void SetSpinTime(std::chrono::microseconds spin) {
        m_spin = std::clamp(spin, std::chrono::microseconds::zero(), kDeviceSpinLimit);
    }
    // Receive errors since the open: those the driver reported with its
    // latest answer (packets dropped for a bad length or a full receive ring
    // or queue) and the packets this card dropped (GetDroppedReadPackets).
    CDeviceRxErrors GetReceiveErrors();
    // Packets the device socket handed over since the open that were not
    // well formed or longer than a 255-byte buffer holds: dropped, never
    // copied out. The first of each kind is logged with its size.
    uint32_t GetDroppedReadPackets() const;
    // The receive thread dropped a packet it read because the worker it
    // goes to took none for too long; counted in the receive errors.
    void NoteHandOffDropped() { m_nHandOffDrops.fetch_add(1, std::memory_order_relaxed); }

protected:
    std::mutex m_deviceLock;

private:
    enum class ERoomAnswer { room, noRoom, timedOut, cannotTell };

    // Waits for room until `deadline`, asking the device or sharing the
    // answer to the sender who asked.
    ERoomAnswer AwaitSendRoom(std::chrono::steady_clock::time_point deadline);
    // Asks the device once whether it takes a packet, waiting up to `timeout`.
    ERoomAnswer AskForSendRoom(std::chrono::milliseconds timeout);
    void NoteErrors(const CDeviceReply& reply);
    // Hands a packet read from the socket to the caller's buffer while
    // `pBuffer` is set (then clears it) and queues it otherwise, or drops and
    // counts it when it would not fit the caller's buffer. Under m_readLock.
    void TakeReadPacket(std::span<const uint8_t> packet, uint8_t*& pBuffer);

    std::string m_strDevicePath;
    std::atomic<std::chrono::microseconds> m_spin;
    CCicDevConnection m_device;  // the device handle
    std::atomic<int> m_bOpen{0};
    std::mutex m_readLock;                         // the one read in progress
    uint32_t m_nPendingRead = 0;                   // read request still outstanding in the driver
    std::deque<std::vector<uint8_t>> m_readAhead;  // packets read with an earlier one
    std::atomic<uint32_t> m_nDroppedReads{0};
    std::atomic<uint32_t> m_nHandOffDrops{0};
    bool m_bLoggedTooLong = false;    // under m_readLock
    bool m_bLoggedMalformed = false;  // under m_readLock
    std::mutex m_errorsLock;
    CDeviceRxErrors m_rxErrors;
    // The one wait for room the device is asked at a time, and its answer
    // to those who share it.
    std::mutex m_roomLock;
    std::condition_variable m_roomAnswered;
    bool m_bRoomAsked = false;                           // under m_roomLock
    uint64_t m_nRoomRound = 0;                           // answers so far; under m_roomLock
    ERoomAnswer m_roomAnswer = ERoomAnswer::cannotTell;  // the latest; under m_roomLock
    int m_nRoomWaiters = 0;                              // under m_roomLock
};
