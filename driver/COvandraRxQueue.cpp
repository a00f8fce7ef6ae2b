#include "driver/COvandraRxQueue.h"

#include "cicdev/DeviceIoProtocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

// One drain read: its completion comes either inside its dispatch (the
// dispatching thread then reads on) or later on the thread that ran the
// driver's deferred call (which then reads on itself).
struct COvandraRxQueue::CDrainRead {
    std::mutex m_lock;
    bool m_bDispatched = false;
    bool m_bCompleted = false;
    bool m_bReadOn = false;
    std::optional<CReply> m_reply;  // a completion inside the dispatch leaves it to the dispatcher
};

void COvandraRxQueue::CReply::Send() const {
    if (m_answer) {
        m_answer(m_nSequence, m_status, m_nLength, std::span(m_bytes.data(), m_nLength));
    }
}

COvandraRxQueue::COvandraRxQueue(CUserKernel& kernel, size_t capacity)
    : m_kernel(kernel), m_nCapacity(std::max<size_t>(capacity, 1)) {
    // Pages are only touched as the queue first fills them.
    m_slots = std::make_unique_for_overwrite<CSlot[]>(m_nCapacity);
}

COvandraRxQueue::~COvandraRxQueue() {
    Stop();
    // A deferred call that took the last drain read before the handle was
    // closed may still be completing it on another thread.
    m_kernel.FlushQueuedDpcs();
}

void COvandraRxQueue::Start(std::shared_ptr<CFileObject> file, Answer answer) {
    uint64_t generation = 0;
    {
        std::lock_guard drain(m_drainLock);
        std::lock_guard lock(m_lock);
        m_file = std::move(file);
        m_answer = std::move(answer);
        generation = ++m_nGeneration;
        m_bRunning = true;
        m_nHead = 0;
        m_nCount = 0;
        m_nOverflows = 0;
        m_waiting.reset();
    }
    Drain(generation);
}

void COvandraRxQueue::Stop() {
    std::optional<CWaitingRead> waiting;
    Answer answer;
    {
        std::lock_guard drain(m_drainLock);
        std::lock_guard lock(m_lock);
        if (!m_bRunning) {
            return;
        }
        ++m_nGeneration;
        m_bRunning = false;
        m_file = nullptr;
        m_nCount = 0;
        waiting = std::exchange(m_waiting, std::nullopt);
        answer = std::move(m_answer);
        m_answer = nullptr;
    }
    if (waiting.has_value() && answer) {
        answer(waiting->m_nSequence, STATUS_CANCELLED, 0, {});
    }
}

void COvandraRxQueue::Drain(uint64_t generation) {
    // Replies of completions that came inside their dispatch, in packet order;
    // sent once the drain lock is released, as a client that does not read
    // may hold a reply up.
    std::vector<CReply> replies;
    {
        std::lock_guard drain(m_drainLock);
        for (;;) {
            {
                std::lock_guard lock(m_lock);
                if (m_nGeneration != generation || !m_bRunning) {
                    break;
                }
            }
            auto read = std::make_shared<CDrainRead>();
            m_kernel.DeviceIoControl(m_file, IOCTL_CICDEV_READ_PACKET, {}, uint32_t{CardPacket::kMaxSize},
                                     [this, read, generation](const CIrp& irp) {
                                         std::optional<CReply> reply;
                                         const bool readOn = Take(irp, generation, &reply);
                                         {
                                             std::lock_guard lock(read->m_lock);
                                             if (!read->m_bDispatched) {
                                                 read->m_bCompleted = true;
                                                 read->m_bReadOn = readOn;
                                                 read->m_reply = std::move(reply);
                                                 return;
                                             }
                                         }
                                         if (reply.has_value()) {
                                             reply->Send();
                                         }
                                         if (readOn) {
                                             Drain(generation);
                                         }
                                     });
            std::lock_guard lock(read->m_lock);
            read->m_bDispatched = true;
            if (read->m_reply.has_value()) {
                replies.push_back(std::move(*read->m_reply));
            }
            if (!read->m_bCompleted || !read->m_bReadOn) {
                break;  // pending: its completion reads on
            }
        }
    }
    for (const CReply& reply : replies) {
        reply.Send();
    }
}

bool COvandraRxQueue::Take(const CIrp& irp, uint64_t generation, std::optional<CReply>* reply) {
    const std::span<const uint8_t> packet =
        irp.Output().first(std::min<size_t>(irp.m_information, irp.Output().size()));
    bool overflowed = false;
    {
        std::lock_guard lock(m_lock);
        if (generation != m_nGeneration || !m_bRunning) {
            return false;
        }
        if (irp.m_status != STATUS_SUCCESS) {
            // Cancelled with the handle, or refused: nothing more to read.
            return false;
        }
        if (packet.empty()) {
            return true;  // the driver's ring had dropped it
        }
        if (m_waiting.has_value()) {
            // The queue is empty while a read waits: the packet goes to it.
            const CWaitingRead answered = *std::exchange(m_waiting, std::nullopt);
            CReply& out = reply->emplace();
            out.m_answer = m_answer;
            out.m_nSequence = answered.m_nSequence;
            if (packet.size() > answered.m_nOutputLength) {
                // Too long for the read's buffer: it stays for a read that can hold it.
                out.m_status = STATUS_BUFFER_TOO_SMALL;
                Push(packet);
            } else {
                out.m_nLength = static_cast<uint8_t>(packet.size());
                std::memcpy(out.m_bytes.data(), packet.data(), packet.size());
            }
        } else if (m_nCount == m_nCapacity) {
            overflowed = m_nOverflows == 0;
            ++m_nOverflows;
        } else {
            Push(packet);
        }
    }
    if (overflowed) {
        std::fprintf(stderr,
                     "ovandra: receive queue full (%zu packets); dropping packets until the client reads\n",
                     m_nCapacity);
    }
    return true;
}

void COvandraRxQueue::Push(std::span<const uint8_t> packet) {
    CSlot& slot = m_slots[(m_nHead + m_nCount) % m_nCapacity];
    slot.m_nLength = static_cast<uint8_t>(packet.size());
    std::memcpy(slot.m_bytes.data(), packet.data(), packet.size());
    ++m_nCount;
}

void COvandraRxQueue::PopFront() {
    m_nHead = (m_nHead + 1) % m_nCapacity;
    --m_nCount;
}

void COvandraRxQueue::Read(uint32_t sequence, uint32_t outputLength, uint32_t count) {
    NTSTATUS status = STATUS_SUCCESS;
    std::vector<uint8_t> output;
    uint32_t information = 0;
    Answer answer;
    {
        std::lock_guard lock(m_lock);
        answer = m_answer;
        if (outputLength == 0) {
            status = STATUS_BUFFER_TOO_SMALL;
        } else if (m_waiting.has_value()) {
            // One read waits at a time; a second is refused rather than
            // replacing (and losing) the first.
            status = STATUS_DEVICE_BUSY;
        } else if (m_nCount == 0) {
            m_waiting = CWaitingRead{sequence, outputLength};
            return;
        } else if (Front().m_nLength > outputLength) {
            status = STATUS_BUFFER_TOO_SMALL;
        } else {
            information = Front().m_nLength;
            for (uint32_t taken = 0;
                 taken < std::max<uint32_t>(count, 1) && m_nCount > 0 && Front().m_nLength <= outputLength;
                 ++taken) {
                output.insert(output.end(), Front().m_bytes.begin(),
                              Front().m_bytes.begin() + Front().m_nLength);
                PopFront();
            }
        }
    }
    if (answer) {
        answer(sequence, status, information, output);
    }
}

uint32_t COvandraRxQueue::Overflows() const {
    std::lock_guard lock(m_lock);
    return m_nOverflows;
}

bool COvandraRxQueue::ReadWaiting() const {
    std::lock_guard lock(m_lock);
    return m_waiting.has_value();
}
