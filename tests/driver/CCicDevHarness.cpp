/*
 * Loads the driver into a user kernel over a simulated card and turns its requests into results a
 * test can wait for. Send and Read both go through Ioctl, whose completion callback fills a shared
 * CIoResult under that result's lock. Inject feeds packets in from the card's far side and returns
 * once the driver's deferred work has run. Ring takes a snapshot of the receive ring for the test
 * to compare.
 */
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

bool CIoResult::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    // The predicate covers a completion that came before the wait as well as false wake-ups. The
    // answer is false when the time runs out first.
    return m_signal.wait_for(lock, timeout, [this] { return m_nCompletions > 0; });
}

bool CIoResult::Done() {
    std::lock_guard lock(m_lock);
    return m_nCompletions > 0;
}

int CIoResult::Completions() {
    std::lock_guard lock(m_lock);
    return m_nCompletions;
}

CCicDevHarness::CCicDevHarness(bool open) {
    m_kernel.AttachCard(&m_card);
    m_kernel.SetStallEnabled(false);
    // EXPECT, since the ASSERT forms return from the function and cannot be used in a constructor.
    EXPECT_EQ(m_kernel.LoadDriver(DriverEntry), STATUS_SUCCESS);
    if (open) {
        EXPECT_EQ(Open(), STATUS_SUCCESS);
    }
}

CCicDevHarness::~CCicDevHarness() {
    Close();
}

NTSTATUS CCicDevHarness::Open() {
    return m_kernel.CreateFile(kCicDevLinkName, &m_file);
}

void CCicDevHarness::Close() {
    if (m_file != nullptr) {
        m_kernel.CloseFile(std::move(m_file));
        // Cleared so that a second Close, such as the destructor's after an explicit one, does
        // nothing.
        m_file = nullptr;
    }
}

std::shared_ptr<CIoResult> CCicDevHarness::Ioctl(uint32_t code, const std::vector<uint8_t>& input,
                                                 uint32_t outputLength) {
    // Shared with the callback, so the result lives until the request completes even if the test
    // has dropped it.
    auto result = std::make_shared<CIoResult>();
    std::shared_ptr<CIrp> irp =
        m_kernel.DeviceIoControl(m_file, code, input, outputLength, [result](const CIrp& done) {
            std::lock_guard lock(result->m_lock);
            result->m_nCompletions += 1;
            result->m_status = done.m_status;
            result->m_nInformation = done.m_information;
            const auto output = done.Output();
            result->m_output.assign(output.begin(), output.end());
            result->m_signal.notify_all();
        });
    // Held weakly, so a kept result does not keep its request alive.
    result->m_irp = irp;
    return result;
}

NTSTATUS CCicDevHarness::Send(const std::vector<uint8_t>& packet) {
    auto result = Ioctl(IOCTL_CICDEV_SEND_PACKET, packet, 0);
    // Send does not wait: the request must be complete when Ioctl returns. One still pending fails
    // the test here.
    EXPECT_TRUE(result->Done());
    return result->m_status;
}

std::shared_ptr<CIoResult> CCicDevHarness::Read(uint32_t outputLength) {
    return Ioctl(IOCTL_CICDEV_READ_PACKET, {}, outputLength);
}

void CCicDevHarness::Inject(const std::vector<std::vector<uint8_t>>& packets) {
    for (const auto& packet : packets) {
        m_farSide.Send(packet);
    }
    // The order matters: once the card is idle its interrupts have queued their deferred calls,
    // and the flush then runs them.
    EXPECT_TRUE(m_card.WaitIdle());
    m_kernel.FlushQueuedDpcs();
}

bool CCicDevHarness::Cancel(const std::shared_ptr<CIoResult>& result) {
    std::shared_ptr<CIrp> irp = result->m_irp.lock();
    // A request that no longer exists gives null here, and the answer is false.
    return irp != nullptr && m_kernel.CancelIrp(irp.get());
}

CCicDevExtension* CCicDevHarness::Extension() {
    return CicDevExtensionOf(m_kernel.Driver()->m_pDeviceObject);
}

CRingState CCicDevHarness::Ring() {
    struct Context {
        CCicDevExtension* m_pExtension;
        CRingState m_state;
    } context{Extension(), {}};
    // Copying everything in one synchronised call keeps the indexes and the count consistent; an
    // interrupt between separate reads could change one of them. The lambda captures nothing, so
    // its data goes through the context pointer.
    m_kernel.SynchronizeExecution(
        context.m_pExtension->m_pInterrupt,
        [](void* raw) {
            auto* c = static_cast<Context*>(raw);
            c->m_state.m_nWrite = c->m_pExtension->m_nRxWrite;
            c->m_state.m_nRead = c->m_pExtension->m_nRxRead;
            c->m_state.m_nCount = c->m_pExtension->m_nRxCount;
            c->m_state.m_nFree = CicDevRxFreeSpace(c->m_pExtension);
            c->m_state.m_state = c->m_pExtension->m_state;
            return true;
        },
        &context);
    return context.m_state;
}
