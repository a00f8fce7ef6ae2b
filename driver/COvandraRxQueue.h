#pragma once

#include "cicdev/NtStatus.h"
#include "driver/CUserKernel.h"
#include "driver/CicDev.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

// The daemon's receive queue. The daemon stands in for the kernel, whose
// interrupt and deferred calls run before any program does: while a client
// holds the device, one read of the daemon's own stays pending in the driver,
// so each packet the interrupt puts into the driver's 2048-byte ring is taken
// out again by the deferred call that follows it and kept here, in order,
// until the client reads it. The client's reads are served from this queue;
// a read that finds it empty waits here and is answered by the next packet.
//
// The queue holds a second of the card link at its most (20,000 packets);
// a packet that finds it full is dropped and counted, as the ring does.
// Opening the device discards what waits, as opening empties the ring.
class COvandraRxQueue {
public:
    static constexpr size_t kDefaultCapacity = 20'000;

    // Answers a client read: its sequence, status, byte count and the packets.
    using Answer = std::function<void(uint32_t sequence, NTSTATUS status, uint32_t information,
                                      std::span<const uint8_t>)>;

    explicit COvandraRxQueue(CUserKernel& kernel, size_t capacity = kDefaultCapacity);
    ~COvandraRxQueue();
    COvandraRxQueue(const COvandraRxQueue&) = delete;
    COvandraRxQueue& operator=(const COvandraRxQueue&) = delete;

    // A client has opened the device: empties the queue and its drop count
    // and starts draining the ring through `file`.
    void Start(std::shared_ptr<CFileObject> file, Answer answer);
    // Before the client's handle is closed: reads no more from the driver
    // (closing the handle cancels the read still pending there) and answers
    // a waiting client read as cancelled.
    void Stop();

    // A client read of up to `count` packets, each into `outputLength` bytes,
    // answered at once from what waits (back to back, the byte count being
    // the first's length) or, when nothing does, by the next packet alone.
    // A second read while one waits is refused as busy.
    void Read(uint32_t sequence, uint32_t outputLength, uint32_t count);

    // Packets dropped because the queue was full since the device was opened.
    uint32_t Overflows() const;
    // Whether a client read waits for a packet.
    bool ReadWaiting() const;

private:
    struct CSlot {
        uint8_t m_nLength;
        CardPacket::Buffer m_bytes;
    };
    // A reply to a waiting client read, sent once no lock of the queue is held.
    struct CReply {
        Answer m_answer;
        uint32_t m_nSequence = 0;
        NTSTATUS m_status = STATUS_SUCCESS;
        uint8_t m_nLength = 0;  // the packet's, and the reply's byte count
        CardPacket::Buffer m_bytes;
        void Send() const;
    };
    struct CDrainRead;
    struct CWaitingRead {
        uint32_t m_nSequence;
        uint32_t m_nOutputLength;
    };

    // Answers are sent with no lock of the queue held: the answer asks the
    // driver for its receive errors (leaving the driver may run a deferred
    // call that brings a packet here), and a client slow to read its socket
    // must not keep Stop waiting.
    // Keeps one read of the daemon's own pending in the driver, taking what
    // the ring holds meanwhile, unless the generation has ended.
    void Drain(uint64_t generation);
    // A drain read completed: its packet goes to the waiting client read
    // (`reply`, for the caller to send) or the queue. Whether to read on.
    bool Take(const CIrp& irp, uint64_t generation, std::optional<CReply>* reply);
    // Under m_lock.
    void Push(std::span<const uint8_t> packet);
    const CSlot& Front() const { return m_slots[m_nHead]; }
    void PopFront();

    CUserKernel& m_kernel;
    const size_t m_nCapacity;

    // Held while a drain read is issued, so Stop cannot close the handle
    // between the check of the generation and the request.
    std::mutex m_drainLock;
    std::shared_ptr<CFileObject> m_file;  // under m_drainLock

    mutable std::mutex m_lock;  // everything below
    uint64_t m_nGeneration = 0;
    bool m_bRunning = false;
    Answer m_answer;
    std::unique_ptr<CSlot[]> m_slots;
    size_t m_nHead = 0;
    size_t m_nCount = 0;
    uint32_t m_nOverflows = 0;
    std::optional<CWaitingRead> m_waiting;
};
